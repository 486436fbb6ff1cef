#include "foundation/ZxMessageCatalog.h"

#include <cstdlib>
#include <cwchar>
#include <string>

#include <zx/platform/ZxPlatform.h>
#include <zx/string/ZxString.h>

#include "foundation/ZxMessageFile.h"

namespace
{
// The message resource library and its procedure (null: lookups use message files).
void* g_resourceModule = nullptr;
ZxVornOrGetTxtFunc g_resourceProcedure = nullptr;

// The catalog table, in the order of first lookup; entries are never removed. A null stream
// marks a catalog without a file.
int g_catalogCount = 0;
wchar_t* g_catalogNames[ZX_MESSAGE_MAX_CATALOGS] = {};
std::FILE* g_catalogStreams[ZX_MESSAGE_MAX_CATALOGS] = {};

// The ring of answer buffers; the index is advanced before each use.
wchar_t g_answers[ZX_MESSAGE_ANSWER_COUNT][ZX_MESSAGE_ANSWER_SIZE];
int g_ringIndex = 0;

wchar_t* NextAnswerBuffer()
{
  g_ringIndex = (g_ringIndex + 1) % ZX_MESSAGE_ANSWER_COUNT;
  return g_answers[g_ringIndex];
}

int FindCatalog(const wchar_t* name)
{
  for (int i = 0; i < g_catalogCount; ++i)
    if (std::wcscmp(g_catalogNames[i], name) == 0)
      return i;
  return -1;
}

// A catalog name or a language becomes part of a file name: one holding a path separator or
// ".." would reach a file outside the message directory.
bool IsSafeFileNamePart(const std::wstring& part)
{
  return !part.empty() && part.find(L'/') == std::wstring::npos &&
         part.find(L"..") == std::wstring::npos;
}

// An environment variable that is set and not empty.
bool GetSetting(const wchar_t* name, std::wstring& value)
{
  return ZxPlatformGetEnvironment(name, value) && !value.empty();
}

void ShowLoadFailure(const wchar_t* captionFormat, const wchar_t* name, const wchar_t* text)
{
  // The caption is cut when the name is too long for it.
  wchar_t caption[1024];
  if (std::swprintf(caption, 1024, captionFormat, name) < 0)
    caption[1023] = L'\0';
  ZxPlatformShowMessage(caption, text);
}

void FreeResourceLibrary()
{
  if (g_resourceModule != nullptr)
    ZxPlatformFreeLibrary(g_resourceModule);
  g_resourceModule = nullptr;
  g_resourceProcedure = nullptr;
}

const wchar_t* AskResourceProcedure(const wchar_t* key, const wchar_t* defaultText)
{
  wchar_t* answer = NextAnswerBuffer();
  answer[0] = L'\0';
  int result = 0;
  try
  {
    result = g_resourceProcedure(key, defaultText, answer, ZX_MESSAGE_ANSWER_SIZE);
  }
  catch (...)
  {
    ZxPlatformShowMessage(L"Error", L"Abnormal call to message function !");
    throw;
  }
  // The procedure may fill the buffer without a terminator.
  answer[ZX_MESSAGE_ANSWER_SIZE - 1] = L'\0';
  return result > 0 ? answer : defaultText;
}
} // namespace

extern "C" int ZxAvelLoadMessageLibrary(const ZxString& name)
{
  FreeResourceLibrary();
  const wchar_t* text = name.GetText() != nullptr ? name.GetText() : L"";
  std::wstring error;
  // An empty name would give the loader's handle of the program itself.
  void* module = *text != L'\0' ? ZxPlatformLoadLibrary(text, &error) : nullptr;
  if (module == nullptr)
  {
    if (*text == L'\0')
      error = L"no library name";
    ShowLoadFailure(L"Error in loading resource DLL %ls", text, error.c_str());
    return 0;
  }
  g_resourceModule = module;
  void* procedure = ZxPlatformGetProcedure(module, "VornOrGetTxt");
  if (procedure == nullptr)
  {
    ShowLoadFailure(L"No message function in DLL %ls", text, L"undefined symbol: VornOrGetTxt");
    return 1;
  }
  g_resourceProcedure = reinterpret_cast<ZxVornOrGetTxtFunc>(procedure);
  return 1;
}

extern "C" int ZxAvelUnloadMessageLibrary()
{
  FreeResourceLibrary();
  return 0;
}

int RegisterMessageFile(const wchar_t* catalog, const wchar_t* path, const wchar_t* language)
{
  if (g_catalogCount >= ZX_MESSAGE_MAX_CATALOGS || catalog == nullptr)
    return -1;
  std::FILE* stream = nullptr;
  if (path != nullptr)
  {
    stream = OpenMessageFileStream(path, catalog, language);
    if (stream == nullptr)
      return -1;
  }
  wchar_t* name = ::wcsdup(catalog);
  if (name == nullptr)
  {
    if (stream != nullptr)
      std::fclose(stream);
    return -1;
  }
  g_catalogNames[g_catalogCount] = name;
  g_catalogStreams[g_catalogCount] = stream;
  return g_catalogCount++;
}

const wchar_t* GetMessageText(const wchar_t* key, const wchar_t* defaultText)
{
  if (g_resourceProcedure != nullptr)
    return AskResourceProcedure(key, defaultText);
  if (key == nullptr || std::wcslen(key) > static_cast<std::size_t>(ZX_MESSAGE_MAX_KEY))
    return defaultText;

  wchar_t copy[ZX_MESSAGE_MAX_KEY + 1];
  std::wcscpy(copy, key);
  wchar_t* state = nullptr;
  const wchar_t* catalog = std::wcstok(copy, L":", &state);
  const wchar_t* number = catalog != nullptr ? std::wcstok(nullptr, L":", &state) : nullptr;
  if (number == nullptr)
    return defaultText;

  int index = FindCatalog(catalog);
  if (index < 0)
  {
    std::wstring directory;
    std::wstring language;
    if (!GetSetting(L"VORNMSGS", directory) || !GetSetting(L"VORNLNG", language))
    {
      RegisterMessageFile(catalog, nullptr, nullptr);
      return defaultText;
    }
    if (!IsSafeFileNamePart(catalog) || !IsSafeFileNamePart(language))
      return defaultText;
    const std::wstring path = directory + L"/" + catalog + L"." + language;
    // A path too long is refused, never cut (a cut path names another file).
    if (path.size() > static_cast<std::size_t>(ZX_MESSAGE_MAX_PATH))
      return defaultText;
    index = RegisterMessageFile(catalog, path.c_str(), language.c_str());
    if (index < 0)
      return defaultText;
  }

  std::FILE* stream = g_catalogStreams[index];
  if (stream == nullptr)
    return defaultText;
  wchar_t line[ZX_MESSAGE_LINE_SIZE];
  if (!FindMessageLine(stream, number, line))
    return defaultText;
  wchar_t* answer = NextAnswerBuffer();
  DecodeMessageText(line + std::wcslen(number) + 1, answer, ZX_MESSAGE_ANSWER_SIZE);
  return answer;
}

void ZxMessageCatalogResetForTesting()
{
  FreeResourceLibrary();
  for (int i = 0; i < g_catalogCount; ++i)
  {
    std::free(g_catalogNames[i]);
    g_catalogNames[i] = nullptr;
    if (g_catalogStreams[i] != nullptr)
      std::fclose(g_catalogStreams[i]);
    g_catalogStreams[i] = nullptr;
  }
  g_catalogCount = 0;
  g_ringIndex = 0;
  ZxMessageFileResetForTesting();
}
