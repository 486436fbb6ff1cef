#pragma once
// The wide output stream of the properties report: a wrapper holding the standard wide output
// stream that every writer writes to. The field width, precision and fill character of that
// stream are the report's number and column settings.
#include <ostream>

#include <zx/base/ZxExport.h>

class ZX_KERNEL_API ZxosStream
{
public:
  explicit ZxosStream(std::wostream& stream) noexcept : m_stream(&stream) {}

  std::wostream& GetStream() const noexcept { return *m_stream; }

private:
  std::wostream* m_stream;
};
