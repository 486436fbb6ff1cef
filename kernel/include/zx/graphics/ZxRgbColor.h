#pragma once
#include <zx/base/ZxMemoryManageableObject.h>

// A colour of the kernel's graphics tables: red, green and blue as floats, on the scale the
// caller uses (the analyses store 0 .. 255). Copy and assignment copy the object base, then the
// three values; assigning a colour to itself does nothing.
class ZxRgbColor : public ZxMemoryManageableObject
{
public:
  ZxRgbColor() = default;
  ZxRgbColor(float red_, float green_, float blue_) : red(red_), green(green_), blue(blue_) {}
  ZxRgbColor(const ZxRgbColor& source) = default;
  ZxRgbColor& operator=(const ZxRgbColor& source)
  {
    if (this != &source)
    {
      ZxMemoryManageableObject::operator=(source);
      red = source.red;
      green = source.green;
      blue = source.blue;
    }
    return *this;
  }
  ~ZxRgbColor() override = default;

  bool operator==(const ZxRgbColor& other) const
  {
    return red == other.red && green == other.green && blue == other.blue;
  }

  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
};
