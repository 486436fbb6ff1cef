/*
 * Interns colours and graphic styles into process-wide tables and holds the kernel's numeric
 * tolerance. Registering a value returns the index of an equal earlier entry or appends a new one,
 * and as nothing here removes or reorders entries, an index keeps its meaning. One mutex guards
 * both tables, while the tolerance is a separate atomic that takes no lock. The free functions
 * fall back on the global holder when they are given no context.
 */
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>
#include <vector>

#include <zx/graphics/ZxGraphicsData.h>

// The tables keep their entries in standard containers, outside the kernel's counted memory, so
// that registrations (which stay for the process) do not show as live objects in the counters.

namespace
{
std::mutex& TableMutex()
{
  // A local static is built on the first call, so registrations made by static initialisers
  // elsewhere already find a working mutex.
  static std::mutex mutex;
  return mutex;
}

struct ColorEntry
{
  float rgb[3];
};

std::atomic<double>& ToleranceValue()
{
  static std::atomic<double> tolerance{1e-6};
  return tolerance;
}
} // namespace

struct ZxColorTable::Impl
{
  std::vector<ColorEntry> colors;
};

struct ZxStyleTable::Impl
{
  std::vector<ZxGraphicStyle> styles;
};

// ---- colour table --------------------------------------------------------------------------------

int ZxColorTable::FindOrAddComponents(const float rgb[3])
{
  std::lock_guard<std::mutex> lock(TableMutex());
  std::vector<ColorEntry>& colors = m_impl->colors;
  for (std::size_t i = 0; i < colors.size(); ++i)
  {
    // The match is exact, with no tolerance: 0.5 and 0.5000001 get separate entries, and a colour
    // with a NaN component never matches, so it is appended each time.
    if (colors[i].rgb[0] == rgb[0] && colors[i].rgb[1] == rgb[1] && colors[i].rgb[2] == rgb[2])
      return int(i);
  }
  colors.push_back(ColorEntry{{rgb[0], rgb[1], rgb[2]}});
  return int(colors.size() - 1);
}

int ZxColorTable::GetCount() const
{
  std::lock_guard<std::mutex> lock(TableMutex());
  return int(m_impl->colors.size());
}

int ZxColorTable::GetColor(int index, float rgb[3]) const
{
  std::lock_guard<std::mutex> lock(TableMutex());
  // On a bad index the caller's rgb stays as it was.
  if (index < 0 || std::size_t(index) >= m_impl->colors.size())
    return -1;
  for (int k = 0; k < 3; ++k)
    rgb[k] = m_impl->colors[std::size_t(index)].rgb[k];
  return 0;
}

// ---- style table ---------------------------------------------------------------------------------

std::uint16_t ZxStyleTable::FindOrAdd(const ZxGraphicStyle& style, int)
{
  std::lock_guard<std::mutex> lock(TableMutex());
  std::vector<ZxGraphicStyle>& styles = m_impl->styles;
  for (std::size_t i = 0; i < styles.size(); ++i)
  {
    if (styles[i] == style)
      return std::uint16_t(i);
  }
  // 0xFFFF is the answer for a full table, so the last index handed out is 0xFFFE. Styles already
  // stored are still found when the table is full.
  if (styles.size() >= 0xFFFF)
    return 0xFFFF;
  styles.push_back(style);
  return std::uint16_t(styles.size() - 1);
}

std::uint16_t ZxStyleTable::FindOrAdd(ZxStyleTable* table, const ZxGraphicStyle& style, int options)
{
  // The lock is taken in the member overload; taking it here as well would deadlock, as std::mutex
  // is not recursive.
  return (table != nullptr ? table : &g_ZxKernelContext.GetStyleTable())->FindOrAdd(style, options);
}

int ZxStyleTable::GetCount() const
{
  std::lock_guard<std::mutex> lock(TableMutex());
  return int(m_impl->styles.size());
}

int ZxStyleTable::GetStyle(int index, ZxGraphicStyle& style) const
{
  std::lock_guard<std::mutex> lock(TableMutex());
  if (index < 0 || std::size_t(index) >= m_impl->styles.size())
    return -1;
  style = m_impl->styles[std::size_t(index)];
  return 0;
}

// ---- the context -----------------------------------------------------------------------------------

ZxKernelContext::ZxKernelContext()
{
  m_colors.m_impl = new ZxColorTable::Impl();
  m_styles.m_impl = new ZxStyleTable::Impl();
}

ZxKernelContext& ZxKernelContext::Instance()
{
  // Made once, on first use, and never destroyed: registrations stay for the process, also for
  // code that runs while the process exits.
  static ZxKernelContext* const context = new ZxKernelContext();
  return *context;
}

double ZxKernelContext::GetTolerance() const
{
  // Relaxed order is enough because no other data is published through this value.
  return ToleranceValue().load(std::memory_order_relaxed);
}

void ZxKernelContext::SetTolerance(double tolerance)
{
  // A NaN or infinite value is dropped without notice and the former tolerance stays.
  if (std::isfinite(tolerance))
    ToleranceValue().store(tolerance, std::memory_order_relaxed);
}

ZxKernelContextHolder g_ZxKernelContext;
ZxKernelContextHolder& g_ZxGlobalGraphicsData = g_ZxKernelContext;

double GetKernelTolerance(const ZxKernelContext* context)
{
  return (context != nullptr ? context : g_ZxKernelContext.Get())->GetTolerance();
}

double GetKernelTolerance()
{
  return g_ZxKernelContext->GetTolerance();
}

void SetKernelTolerance(double tolerance)
{
  g_ZxKernelContext->SetTolerance(tolerance);
}
