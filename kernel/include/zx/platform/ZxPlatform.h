#pragma once
// Linux substitutes of the host-system services the library was written against. File formats
// and behaviour stay those of the original services; only the mechanism changes. Wide text is
// wchar_t (32 bits: one unit per code point).
#include <cstddef>
#include <cstdio>
#include <string>

#include <zx/base/ZxExport.h>

// ---- Dynamic libraries (the message resource library) -------------------------------------
// Loads a shared library by name with dlopen (RTLD_NOW | RTLD_LOCAL); when that fails and the
// name has no suffix, tries name + ".so" once. Answers the handle, or null with the loader's
// error text (of the first attempt) in errorText. A name without '/' is searched by the loader's
// rules (LD_LIBRARY_PATH, the cache, the system folders), never in the current directory.
ZX_KERNEL_API void* ZxPlatformLoadLibrary(const wchar_t* name, std::wstring* errorText);
// The address of an exported procedure, or null.
ZX_KERNEL_API void* ZxPlatformGetProcedure(void* library, const char* procedureName);
ZX_KERNEL_API void ZxPlatformFreeLibrary(void* library);

// ---- Message boxes -------------------------------------------------------------------------
// In place of a message box: writes "caption: text" and a newline to standard error, through a
// sink that tests (or a host) can replace.
using ZxPlatformMessageSink = void (*)(const wchar_t* caption, const wchar_t* text);
ZX_KERNEL_API void ZxPlatformShowMessage(const wchar_t* caption, const wchar_t* text);
// Installs sink (null restores the standard-error sink) and answers the previous one.
ZX_KERNEL_API ZxPlatformMessageSink ZxPlatformSetMessageSink(ZxPlatformMessageSink sink);

// ---- Temporary files -----------------------------------------------------------------------
// The user's temporary directory: $TMPDIR when set and not empty, else "/tmp", with a trailing '/'.
ZX_KERNEL_API std::wstring ZxPlatformTemporaryDirectory();
// A new temporary file opened "w+b" under a name nobody can predict (mkstemp, mode 0600), removed
// from the directory at once, so that it vanishes when closed. Null on failure, with errno's value in *errorNumber
// when errorNumber is not null.
ZX_KERNEL_API std::FILE* ZxPlatformOpenTemporaryFile(int* errorNumber);

// ---- Environment ---------------------------------------------------------------------------
// The value of an environment variable decoded from UTF-8; false when it is not set.
ZX_KERNEL_API bool ZxPlatformGetEnvironment(const wchar_t* name, std::wstring& value);

// ---- Text ----------------------------------------------------------------------------------
// Narrow text of the process code page: UTF-8 when the bytes are valid UTF-8, else Latin-1 (one
// byte, one unit). Never depends on the locale. length < 0: up to the terminating zero.
ZX_KERNEL_API std::wstring ZxNarrowToWide(const char* text, std::ptrdiff_t length = -1);
// UTF-8 encoding of wide text (a lone surrogate or a value above U+10FFFF becomes U+FFFD).
ZX_KERNEL_API std::string ZxWideToUtf8(const wchar_t* text, std::ptrdiff_t length = -1);
// Reads one line of 16-bit little-endian units: up to and including a newline, at most
// capacity - 1 wchar_t per call (a longer line arrives in pieces); a surrogate pair becomes one
// wchar_t, a lone surrogate U+FFFD, an odd last byte is dropped. The buffer is zero-terminated.
// Answers the number of wchar_t stored, 0 at the end of the file.
ZX_KERNEL_API int ZxReadUtf16LeLine(std::FILE* file, wchar_t* buffer, int capacity);
// Turns a wide printf format written for the original runtime (%s wide, %S narrow, %c wide)
// into the form of this one: %s -> %ls, %c -> %lc, %S -> %s, %C -> %c (with the original's h, l
// and w size marks honoured: %hs -> %s, %ls and %ws -> %ls, %lS -> %ls), I64 -> ll, I32 -> none,
// I -> z; flags, widths, precisions, %% and anything that is not a conversion are kept.
ZX_KERNEL_API std::wstring ZxTranslateMsvcWideFormat(const wchar_t* format);
// Writes wide text to a byte stream as UTF-8 (never through the stream's wide orientation; a
// stream already oriented wide by someone else gets the text through fputws).
ZX_KERNEL_API void ZxPlatformWriteText(std::FILE* stream, const wchar_t* text);

// ---- C runtime -----------------------------------------------------------------------------
// The random sequence of the original runtime: state = state * 214013 + 2531011, answer bits 16
// to 30 of the state, so every answer lies in 0 .. 32767. The state starts at seed 1.
inline constexpr int ZX_CRT_RAND_MAX = 32767;
ZX_KERNEL_API void ZxCrtSrand(unsigned int seed);
ZX_KERNEL_API int ZxCrtRand();
// Seconds since the epoch (seeds the sampled inclusion tests).
ZX_KERNEL_API long long ZxCrtTime();
// A seed hook for tests: while set, every ZxCrtSrand call seeds with the hook's answer instead of
// its argument. Null removes it. Answers the previous hook.
using ZxCrtSeedHook = unsigned int (*)();
ZX_KERNEL_API ZxCrtSeedHook ZxCrtSetSeedHook(ZxCrtSeedHook hook);
