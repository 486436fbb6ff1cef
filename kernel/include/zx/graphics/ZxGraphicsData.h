#pragma once
// The kernel's process-wide graphics data and settings: the colour table, the style table and the
// linear tolerance. One object, created on first use and kept for the life of the process; it is
// reached through g_ZxKernelContext or, by its other name, g_ZxGlobalGraphicsData. Registrations
// stay for the process. The tables are safe to use from several threads.
#include <cstdint>

#include <zx/base/ZxExport.h>

class ZxRgbColor;
class ZxKernelContext;

// A line and surface style: a colour index into the colour table, a second index (0: none), a line
// pattern, a line width, a transparency byte (0 opaque .. 255) and a flag. Styles are values: two
// styles are equal when every field is.
class ZX_KERNEL_API ZxGraphicStyle
{
public:
  ZxGraphicStyle() = default;
  ZxGraphicStyle(int colorIndex, int secondIndex, std::uint32_t pattern, float lineWidth, std::uint8_t transparency,
                 bool flag)
      : m_colorIndex(colorIndex), m_secondIndex(secondIndex), m_pattern(pattern), m_lineWidth(lineWidth),
        m_transparency(transparency), m_flag(flag)
  {
  }
  ZxGraphicStyle(const ZxGraphicStyle&) = default;
  ZxGraphicStyle& operator=(const ZxGraphicStyle&) = default;
  ~ZxGraphicStyle() = default;

  // The solid line pattern.
  static std::uint32_t GetDefaultPattern() { return 0xFFFFFFFFu; }

  int GetColorIndex() const { return m_colorIndex; }
  void SetColorIndex(int index) { m_colorIndex = index; }
  int GetSecondIndex() const { return m_secondIndex; }
  std::uint32_t GetPattern() const { return m_pattern; }
  float GetLineWidth() const { return m_lineWidth; }
  std::uint8_t GetTransparency() const { return m_transparency; }
  void SetTransparency(std::uint8_t transparency) { m_transparency = transparency; }
  bool GetFlag() const { return m_flag; }

  friend bool operator==(const ZxGraphicStyle& a, const ZxGraphicStyle& b)
  {
    return a.m_colorIndex == b.m_colorIndex && a.m_secondIndex == b.m_secondIndex && a.m_pattern == b.m_pattern &&
           a.m_lineWidth == b.m_lineWidth && a.m_transparency == b.m_transparency && a.m_flag == b.m_flag;
  }

private:
  int m_colorIndex = 0;
  int m_secondIndex = 0;
  std::uint32_t m_pattern = 0xFFFFFFFFu;
  float m_lineWidth = 1.0f;
  std::uint8_t m_transparency = 0;
  bool m_flag = false;
};

// The colour table: colours by index, in the order of registration.
class ZX_KERNEL_API ZxColorTable
{
public:
  // The index of a colour equal to color (the three floats compared exactly), added at the end
  // when there is none.
  int FindOrAdd(const ZxRgbColor& color);
  static int FindOrAdd(ZxColorTable& table, const ZxRgbColor& color) { return table.FindOrAdd(color); }
  static int FindOrAdd(ZxColorTable* table, const ZxRgbColor& color);

  int GetCount() const;
  // The three floats of colour index (red, green, blue): 0, or -1 (rgb unchanged) out of range.
  int GetColor(int index, float rgb[3]) const;

private:
  friend class ZxKernelContext;
  ZxColorTable() = default;
  ~ZxColorTable() = default;
  int FindOrAddComponents(const float rgb[3]);
  struct Impl;
  Impl* m_impl = nullptr;
};

// The style table: styles by 16-bit index, in the order of registration.
class ZX_KERNEL_API ZxStyleTable
{
public:
  // The index of a style equal to style, added at the end when there is none. The int is accepted
  // for the callers' arity. A full table (65535 styles) answers 0xFFFF.
  std::uint16_t FindOrAdd(const ZxGraphicStyle& style, int options = 0);
  static std::uint16_t FindOrAdd(ZxStyleTable& table, const ZxGraphicStyle& style, int options)
  {
    return table.FindOrAdd(style, options);
  }
  static std::uint16_t FindOrAdd(ZxStyleTable* table, const ZxGraphicStyle& style, int options);

  int GetCount() const;
  // The style of index: 0, or -1 (style unchanged) out of range.
  int GetStyle(int index, ZxGraphicStyle& style) const;

private:
  friend class ZxKernelContext;
  ZxStyleTable() = default;
  ~ZxStyleTable() = default;
  struct Impl;
  Impl* m_impl = nullptr;
};

// The kernel's process-wide data.
class ZX_KERNEL_API ZxKernelContext
{
public:
  ZxColorTable& GetColorTable() { return m_colors; }
  ZxStyleTable& GetStyleTable() { return m_styles; }
  // The linear tolerance of the kernel, 1e-6 unless a test changed it.
  double GetTolerance() const;
  void SetTolerance(double tolerance);

  // The one object (created on first use).
  static ZxKernelContext& Instance();

private:
  ZxKernelContext();
  ~ZxKernelContext() = delete;
  ZxColorTable m_colors;
  ZxStyleTable m_styles;
};

// What the global names hold: the kernel's one context object.
class ZX_KERNEL_API ZxKernelContextHolder
{
public:
  ZxKernelContext* Get() const { return &ZxKernelContext::Instance(); }
  ZxKernelContext* operator->() const { return Get(); }
  ZxKernelContext& operator*() const { return *Get(); }
  operator ZxKernelContext*() const { return Get(); }
  ZxColorTable& GetColorTable() const { return Get()->GetColorTable(); }
  ZxStyleTable& GetStyleTable() const { return Get()->GetStyleTable(); }
};

// The two names of the one global (trivially constructed: nothing runs at load time).
extern ZX_KERNEL_API ZxKernelContextHolder g_ZxKernelContext;
extern ZX_KERNEL_API ZxKernelContextHolder& g_ZxGlobalGraphicsData;

// The kernel's linear tolerance (1e-6 unless set), read from the object the global holds.
ZX_KERNEL_API double GetKernelTolerance(const ZxKernelContext* context);
ZX_KERNEL_API double GetKernelTolerance();
// Changes the kernel's linear tolerance for the process (tests); a value that is not finite is
// ignored.
ZX_KERNEL_API void SetKernelTolerance(double tolerance);
