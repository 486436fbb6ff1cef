#pragma once
// UTF-8 text into the kernel's counted wide string. Wide text holds one wchar_t per code point
// (32-bit wchar_t), so a code point above U+FFFF is one unit.
#include <zx/string/ZxString.h>

#include "foundation/ZxAvelExport.h"

// Decoding results of DecodeUtf8Sequence besides a code point.
inline constexpr int ZX_UTF8_END_OF_INPUT = -1;
inline constexpr int ZX_UTF8_BAD_LEAD = -2;
inline constexpr int ZX_UTF8_BAD_CONTINUATION = -3;

// Decodes one sequence of up to six bytes at p (remaining bytes available): answers the code
// point and sets *next to the byte after the sequence, or a negative result: -1 the input ends
// (also in the middle of a sequence), -2 a continuation byte where a lead byte belongs, -3 a
// lead byte not followed by enough continuation bytes. An overlong form or an encoded surrogate
// answers U+FFFD (so that C0 80 cannot cut a text, nor C0 AF hide a '/'). Values above U+10FFFF
// are answered as decoded; ConvertUtf8ToWide refuses them.
ZX_AVEL_API int DecodeUtf8Sequence(const unsigned char* p, int remaining, const unsigned char** next);

// The growing buffer of one conversion (malloc/realloc storage, in wide units).
struct ZxUtf8ConversionBuffer
{
  wchar_t* data = nullptr;
  int capacity = 0;
  int count = 0;
};
// Room for `needed` more units: when count + needed exceeds the capacity, the capacity grows by
// 256 units and the storage is reallocated. 0 on success; 3 when the storage cannot grow (the
// old storage is then freed and the buffer emptied).
ZX_AVEL_API int GrowConversionBuffer(ZxUtf8ConversionBuffer& buffer, int needed);

// *out = a new NUL-terminated wide text (malloc storage, freed by the caller with free) decoded
// from the NUL-terminated UTF-8 text, or null when the text cannot be decoded (truncated
// sequence, bad lead or continuation byte, a code point above U+10FFFF) or memory runs out.
ZX_AVEL_API void ConvertUtf8ToWide(const char* utf8, wchar_t** out);

// out = the decoded text of utf8 (a new block); a null utf8 or a text that cannot be decoded
// gives out a new block with a null text.
ZX_AVEL_API void AssignUtf8String(const char* utf8, ZxString& out);
