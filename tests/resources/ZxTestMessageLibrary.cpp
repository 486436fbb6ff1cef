// A message resource library for the catalog tests. Built twice: with the procedure VornOrGetTxt
// and, with ZX_TEST_WITHOUT_PROCEDURE, without it.
#include <cwchar>
#include <stdexcept>

#define ZX_TEST_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef ZX_TEST_WITHOUT_PROCEDURE
namespace
{
struct Entry
{
  const wchar_t* key;
  const wchar_t* text;
};

const Entry kEntries[] = {
  {L"STEP:538", L"L\u00e4nge"},
  {L"GENERAL:1", L"\n  FEHLER %d : \n  "},
  {L"GENERAL:17", L"\n  FEHLER %d : <%s>\n"},
  // Headings that must not be used as formats.
  {L"GENERAL:2", L"\n  WARNUNG %d %n\n"},
  {L"GENERAL:18", L"\n  WARNUNG %s : [%d]\n"},
};

int g_calls = 0;
} // namespace

ZX_TEST_EXPORT int VornOrGetTxt(const wchar_t* key, const wchar_t* defaultText, wchar_t* out,
                                int outSize)
{
  ++g_calls;
  if (key == nullptr || out == nullptr || outSize <= 0)
    return 0;
  if (std::wcscmp(key, L"TEST:THROW") == 0)
    throw std::runtime_error("message function failed");
  if (std::wcscmp(key, L"TEST:FULL") == 0)
  {
    // Fills the whole buffer, without a terminator.
    for (int i = 0; i < outSize; ++i)
      out[i] = L'x';
    return 1;
  }
  if (std::wcscmp(key, L"TEST:ECHO") == 0 && defaultText != nullptr)
  {
    std::swprintf(out, static_cast<std::size_t>(outSize), L"[%ls]", defaultText);
    return 1;
  }
  for (const Entry& entry : kEntries)
    if (std::wcscmp(key, entry.key) == 0)
    {
      std::wcsncpy(out, entry.text, static_cast<std::size_t>(outSize));
      out[outSize - 1] = L'\0';
      return 1;
    }
  return 0;
}

// Number of calls of VornOrGetTxt since the library was loaded.
ZX_TEST_EXPORT int ZxTestMessageLibraryCalls()
{
  return g_calls;
}
#else
ZX_TEST_EXPORT int ZxTestMessageLibraryCalls()
{
  return 0;
}
#endif
