/*
 * Finds or adds a colour by its three float components; a null table selects the one in the kernel
 * context.
 */
#include <zx/graphics/ZxGraphicsData.h>
#include <zx/graphics/ZxRgbColor.h>

int ZxColorTable::FindOrAdd(const ZxRgbColor& color)
{
  const float rgb[3] = {color.red, color.green, color.blue};
  return FindOrAddComponents(rgb);
}

int ZxColorTable::FindOrAdd(ZxColorTable* table, const ZxRgbColor& color)
{
  return (table != nullptr ? table : &g_ZxKernelContext.GetColorTable())->FindOrAdd(color);
}
