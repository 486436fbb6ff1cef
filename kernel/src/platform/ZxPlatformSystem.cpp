// System services of the platform layer: shared libraries, the message sink, temporary files,
// the environment and the random sequence of the original C runtime.
#include <zx/platform/ZxPlatform.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <dlfcn.h>
#include <unistd.h>

namespace
{
// A null caption or text counts as empty, so the line keeps its shape: caption "Load" with a null
// text prints "Load: ".
void StandardErrorSink(const wchar_t* caption, const wchar_t* text)
{
  std::wstring line = caption != nullptr ? caption : L"";
  line += L": ";
  line += text != nullptr ? text : L"";
  line += L"\n";
  ZxPlatformWriteText(stderr, line.c_str());
  std::fflush(stderr);
}

ZxPlatformMessageSink g_messageSink = &StandardErrorSink;

// Starting at 1 gives a program that never seeds the same sequence as ZxCrtSrand(1) without a
// hook.
unsigned int g_randState = 1;
ZxCrtSeedHook g_seedHook = nullptr;

// True when the last path component of name has a '.' (so no ".so" is appended).
bool HasSuffix(const std::string& name)
{
  // The dot has to come after the last slash: "../plugins/mesh" has its last dot at 1 and its last
  // slash at 10, so it has no suffix, while "libm.so.6" has one.
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

void* OpenLibrary(const std::string& name, std::string& error)
{
  // Clears any error left by an earlier call, so the text read below belongs to this dlopen.
  dlerror();
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr)
  {
    const char* text = dlerror();
    error = text != nullptr ? text : "cannot load " + name;
  }
  return handle;
}
} // namespace

void* ZxPlatformLoadLibrary(const wchar_t* name, std::wstring* errorText)
{
  if (errorText != nullptr)
    errorText->clear();
  if (name == nullptr || *name == 0)
  {
    if (errorText != nullptr)
      *errorText = L"no library name";
    return nullptr;
  }
  const std::string utf8 = ZxWideToUtf8(name);
  std::string error;
  void* handle = OpenLibrary(utf8, error);
  if (handle == nullptr && !HasSuffix(utf8))
  {
    // The retry's error is dropped: when both attempts fail, the caller gets the message for the
    // name as it was given.
    std::string retryError;
    handle = OpenLibrary(utf8 + ".so", retryError);
  }
  if (handle == nullptr && errorText != nullptr)
    *errorText = ZxNarrowToWide(error.c_str());
  return handle;
}

void* ZxPlatformGetProcedure(void* library, const char* procedureName)
{
  if (library == nullptr || procedureName == nullptr)
    return nullptr;
  return dlsym(library, procedureName);
}

void ZxPlatformFreeLibrary(void* library)
{
  if (library != nullptr)
    dlclose(library);
}

void ZxPlatformShowMessage(const wchar_t* caption, const wchar_t* text) { g_messageSink(caption, text); }

ZxPlatformMessageSink ZxPlatformSetMessageSink(ZxPlatformMessageSink sink)
{
  const ZxPlatformMessageSink previous = g_messageSink;
  // Null brings the default sink back, so g_messageSink is never null and ZxPlatformShowMessage
  // can call it unchecked.
  g_messageSink = sink != nullptr ? sink : &StandardErrorSink;
  return previous;
}

std::wstring ZxPlatformTemporaryDirectory()
{
  std::wstring directory;
  if (!ZxPlatformGetEnvironment(L"TMPDIR", directory) || directory.empty())
    directory = L"/tmp";
  // The result ends in a slash in either case, so callers append a file name directly.
  if (directory.back() != L'/')
    directory += L'/';
  return directory;
}

std::FILE* ZxPlatformOpenTemporaryFile(int* errorNumber)
{
  std::string pattern = ZxWideToUtf8(ZxPlatformTemporaryDirectory().c_str()) + "qzxXXXXXX";
  // mkstemp overwrites the six X in place, so pattern holds the real file name that unlink needs.
  const int fd = mkstemp(pattern.data());
  if (fd < 0)
  {
    if (errorNumber != nullptr)
      *errorNumber = errno;
    return nullptr;
  }
  // Gone from the directory at once: the open descriptor keeps the data until it is closed.
  unlink(pattern.c_str());
  std::FILE* file = fdopen(fd, "w+b");
  if (file == nullptr)
  {
    // Saved first, because close may change errno.
    const int error = errno;
    close(fd);
    if (errorNumber != nullptr)
      *errorNumber = error;
    return nullptr;
  }
  if (errorNumber != nullptr)
    *errorNumber = 0;
  return file;
}

// A variable set to an empty string returns true with an empty value; an unset one returns false.
bool ZxPlatformGetEnvironment(const wchar_t* name, std::wstring& value)
{
  value.clear();
  if (name == nullptr)
    return false;
  const char* text = std::getenv(ZxWideToUtf8(name).c_str());
  if (text == nullptr)
    return false;
  value = ZxNarrowToWide(text);
  return true;
}

// An installed hook replaces the caller's seed altogether.
void ZxCrtSrand(unsigned int seed) { g_randState = g_seedHook != nullptr ? g_seedHook() : seed; }

int ZxCrtRand()
{
  // Unsigned arithmetic wraps modulo 2^32. From state 1 the new state is 2745024, and its bits 16
  // to 30 give 41; results lie in 0 to 32767.
  g_randState = g_randState * 214013u + 2531011u;
  return static_cast<int>((g_randState >> 16) & 0x7FFFu);
}

long long ZxCrtTime() { return static_cast<long long>(std::time(nullptr)); }

ZxCrtSeedHook ZxCrtSetSeedHook(ZxCrtSeedHook hook)
{
  // Changing the hook leaves the current state alone; it takes effect at the next ZxCrtSrand.
  const ZxCrtSeedHook previous = g_seedHook;
  g_seedHook = hook;
  return previous;
}
