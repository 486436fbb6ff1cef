#pragma once
// The output conventions of the properties report, shared by every writer: labels from the
// message catalog, the end of line, numbers through one static buffer, points and vectors.
#include <ostream>

#include <zx/writers/ZxosStream.h>

#include "foundation/ZxAvelExport.h"

// Writes value with the format "%*.*f", the field width and the precision being the stream's at
// that moment, then resets the field width to 0 (as any text output does). A number that does not
// fit the static buffer of 64 characters is formatted whole in storage of its own. Answers stream.
ZX_AVEL_API ZxosStream* WriteDouble(ZxosStream* stream, double value);

namespace zx::detail
{
// The label of key ("STEP:<n>") from the message catalog, or its default text, written at once.
ZX_AVEL_API void WriteLabel(std::wostream& out, const wchar_t* key, const wchar_t* defaultText);
// The end of a line: "\r" and std::endl (a line feed and a flush).
inline void EndLine(std::wostream& out)
{
  out << L"\r" << std::endl;
}
// x, y and z with "\t " after x and after y, each multiplied by scale.
ZX_AVEL_API void WritePoint(ZxosStream* stream, const double p[3], double scale);

// Restores the stream's field width (0) and fill character (a space) when a writer ends, however
// it ends.
class ZxStreamLayoutGuard
{
public:
  explicit ZxStreamLayoutGuard(std::wostream& out) noexcept : m_out(out) {}
  ~ZxStreamLayoutGuard()
  {
    m_out.width(0);
    m_out.fill(L' ');
  }
  ZxStreamLayoutGuard(const ZxStreamLayoutGuard&) = delete;
  ZxStreamLayoutGuard& operator=(const ZxStreamLayoutGuard&) = delete;

private:
  std::wostream& m_out;
};
} // namespace zx::detail
