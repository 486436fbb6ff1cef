#include "distance/ZxDistancePolyBrep.h"

#include <zx/tess/ZxPolyBrepData.h>

namespace zx::detail
{
ZxSArray<sFACETRIANGLESBOXES*> CopyTriangleBoxCache(const ZxSArray<sFACETRIANGLESBOXES*>& cache)
{
  ZxSArray<sFACETRIANGLESBOXES*> copy;
  copy.SetCapacity(cache.GetCount());
  for (const sFACETRIANGLESBOXES* record : cache)
    copy.Add(record != nullptr ? new sFACETRIANGLESBOXES(*record) : nullptr);
  return copy;
}

void ReleaseTriangleBoxCache(ZxSArray<sFACETRIANGLESBOXES*>& cache)
{
  for (int i = int(cache.GetCount()) - 1; i >= 0; --i)
    delete cache[i];
  cache.RemoveAll();
}
} // namespace zx::detail

ZxDistancePolyBrep::~ZxDistancePolyBrep()
{
  m_trianglesNoNormal.RemoveAll();
  m_triangles.RemoveAll();
}

int ZxDistancePolyBrep::HowManyBoxes(int count)
{
  if (count >= 256)
    return 128;
  if (count >= 128)
    return 32;
  if (count >= 64)
    return 16;
  if (count >= 32)
    return 8;
  return 1;
}

void ZxDistancePolyBrep::ComputeFaceTrianglesBoxesOfPoly(ZxTArray<unsigned>& triangles, const ZxPolyBrepData* data,
                                                         const ZxPtr<ZxPoolOfPoints>&, const ZxMatrix* matrix,
                                                         sFACETRIANGLESBOXES*& out)
{
  out = new sFACETRIANGLESBOXES();
  if (data != nullptr)
    data->ComputeTrianglesBoxes(triangles, out->boxes, matrix);
}

const ZxRepresentationItem& ZxDistancePolyBrep::Arg1() const
{
  return *m_polyBrep;
}

ZxDistancePolyBrepPolyBrep::ZxDistancePolyBrepPolyBrep(const ZxDistancePolyBrepPolyBrep& source)
  : ZxDistancePolyBrep(source),
    m_polyBrep2(source.m_polyBrep2),
    m_map2(source.m_map2),
    m_boxes1(zx::detail::CopyTriangleBoxCache(source.m_boxes1)),
    m_boxes2(zx::detail::CopyTriangleBoxCache(source.m_boxes2))
{
}

ZxDistancePolyBrepPolyBrep::~ZxDistancePolyBrepPolyBrep()
{
  zx::detail::ReleaseTriangleBoxCache(m_boxes1);
  zx::detail::ReleaseTriangleBoxCache(m_boxes2);
}

const ZxRepresentationItem& ZxDistancePolyBrepPolyBrep::Arg2() const
{
  return *m_polyBrep2;
}

int ZxDistancePolyBrepPolyBrep::Calculate()
{
  m_results.SetSize(0);
  return -1;
}

ZxDistancePolyBrepBrep::ZxDistancePolyBrepBrep(const ZxDistancePolyBrepBrep& source)
  : ZxDistancePolyBrep(source),
    m_brep(source.m_brep),
    m_boxes1(zx::detail::CopyTriangleBoxCache(source.m_boxes1)),
    m_boxes2(zx::detail::CopyTriangleBoxCache(source.m_boxes2))
{
}

ZxDistancePolyBrepBrep::~ZxDistancePolyBrepBrep()
{
  zx::detail::ReleaseTriangleBoxCache(m_boxes1);
  zx::detail::ReleaseTriangleBoxCache(m_boxes2);
}

const ZxRepresentationItem& ZxDistancePolyBrepBrep::Arg2() const
{
  return *m_brep;
}

int ZxDistancePolyBrepBrep::Calculate()
{
  m_results.SetSize(0);
  return -1;
}
