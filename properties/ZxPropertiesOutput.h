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

// The lines of one writer: labels, ends of line, numbers, and points scaled by the writer's scale.
class ZX_AVEL_API ZxReportLines
{
public:
  ZxReportLines(ZxosStream* stream, double scale) noexcept : m_stream(stream), m_scale(scale) {}

  std::wostream& Out() const { return m_stream->GetStream(); }
  ZxosStream* Stream() const { return m_stream; }
  double Scale() const { return m_scale; }

  void Label(const wchar_t* key, const wchar_t* defaultText) const { WriteLabel(Out(), key, defaultText); }
  void EndLine() const { zx::detail::EndLine(Out()); }
  // A label and an end of line.
  void Title(const wchar_t* key, const wchar_t* defaultText) const
  {
    Label(key, defaultText);
    EndLine();
  }
  // A value as it is (angles, parameters, weights, ratios) and a length times the scale.
  void Number(double value) const { WriteDouble(m_stream, value); }
  void Length(double value) const { WriteDouble(m_stream, value * m_scale); }
  // A point (scaled) and a direction or vector (as it is), with "\t " after x and after y.
  void Point(const double p[3]) const { WritePoint(m_stream, p, m_scale); }
  void Vector(const double v[3]) const { WritePoint(m_stream, v, 1.0); }

private:
  ZxosStream* m_stream;
  double m_scale;
};

// Counts the writers running inside one another (members of curves and surfaces): a definition
// that reaches itself would nest for ever; past kMaxDepth the dispatchers write "Unknown type".
class ZX_AVEL_API ZxNestedWriter
{
public:
  static constexpr int kMaxDepth = 32;
  ZxNestedWriter();
  ~ZxNestedWriter();
  ZxNestedWriter(const ZxNestedWriter&) = delete;
  ZxNestedWriter& operator=(const ZxNestedWriter&) = delete;
  bool TooDeep() const;
};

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

// The frame of the curve and surface dispatchers: the stream's layout restored however the writer
// ends, nesting bounded, and "Unknown type" when write (answering whether a writer ran) finds
// none or the nesting is too deep. Answers stream.
template <class Write>
ZxosStream* DispatchWriter(ZxosStream* stream, Write&& write)
{
  std::wostream& out = stream->GetStream();
  const ZxStreamLayoutGuard layout(out);
  const ZxNestedWriter nested;
  if (!nested.TooDeep() && write())
    return stream;
  WriteLabel(out, L"STEP:405", L"Unknown type");
  EndLine(out);
  return stream;
}
} // namespace zx::detail
