#include <cmath>
#include <map>

#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxBrepTessellation.h>
#include <zx/tess/ZxGraphicParameters.h>

ZxBrepFaceTessData::~ZxBrepFaceTessData() = default;

int ZxBrepFaceTessData::GetWires(ZxSArray<ZxPtr<ZxArrayOfStripes>>& wires) const
{
  wires = loops;
  return 0;
}

int ZxBrepFaceTessData::GetPointParameters(std::uint32_t pointOffset, double& u, double& v) const
{
  if (pointOffset % 3 != 0)
    return -1;
  const std::uint32_t index = pointOffset / 3;
  if (index < firstPoint || index - firstPoint >= pointCount || 2 * (index - firstPoint) + 1 >= uv.GetCount())
    return -1;
  u = uv[int(2 * (index - firstPoint))];
  v = uv[int(2 * (index - firstPoint) + 1)];
  return 0;
}

int ZxBrepFaceTessData::TriangulateFromWires(const ZxgSurface*, int, int, ZxTArray<ZxUVPair>& uvs, bool*,
                                             ZxTArray<std::int64_t>* regions)
{
  if (extraWires.GetCount() != 0)
    return -1;
  uvs.RemoveAll();
  const ZxPoolOfPoints* points = pool.Get();
  const std::uint32_t count = points != nullptr ? points->GetPointCount() : firstPoint + pointCount;
  uvs.SetCapacity(count);
  for (std::uint32_t i = 0; i < count; ++i)
  {
    ZxUVPair uv;
    if (GetPointParameters(3 * i, uv.u, uv.v) != 0)
      uv = ZxUVPair();
    uvs.Add(uv);
  }
  if (regions != nullptr)
  {
    regions->RemoveAll();
    for (std::uint32_t t = 0; t < triangles.GetCount(); ++t)
      regions->Add(1);
  }
  return 0;
}

namespace
{
// The loop wires of a face as its wire items: one item per edge, in loop order; an edge met
// twice in the face (a seam) gives none.
void KeepLoopWires(const ZxBrepFaceTessData& face, int index, ZxStoredArrayOfSolidFaceTessData& stored)
{
  std::map<int, int> uses;
  for (const ZxPtr<ZxArrayOfStripes>& loop : face.loops)
    if (!loop.IsNull())
      for (const ZxPtr<ZxStripe>& stripe : loop->stripes)
        if (!stripe.IsNull() && stripe->edgeId != -1)
          ++uses[stripe->edgeId];
  ZxTStructArray<ZxWireItem> items;
  for (const ZxPtr<ZxArrayOfStripes>& loop : face.loops)
  {
    if (loop.IsNull())
      continue;
    for (const ZxPtr<ZxStripe>& stripe : loop->stripes)
    {
      if (stripe.IsNull() || (stripe->edgeId != -1 && uses[stripe->edgeId] > 1))
        continue;
      ZxWireItem item;
      item.start = stored.wirePoints.GetCount();
      item.count = stripe->indices.GetCount();
      item.edgeId = stripe->edgeId;
      for (const std::uint32_t offset : stripe->indices)
        stored.wirePoints.Add(offset);
      items.Add(item);
    }
  }
  stored.SetFaceWires(index, items.GetData(), items.GetCount());
}
} // namespace

ZxStoredArrayOfSolidFaceTessData* MakeStoredTessellation(const ZxArrayOfTessData& array)
{
  const ZxPoolOfPoints* pool = array.GetPointPool();
  if (pool == nullptr)
    return nullptr;
  auto* stored = new ZxStoredArrayOfSolidFaceTessData();
  if (stored == nullptr)
    return nullptr;
  const ZxTArray<float>& xyz = pool->GetCoordinates();
  for (std::uint32_t i = 0; i + 2 < xyz.GetCount(); i += 3)
    stored->AddPoint(xyz[int(i)], xyz[int(i + 1)], xyz[int(i + 2)]);
  ZxTArray<std::uint32_t> corners, normals;
  for (const ZxPtr<ZxTessData>& element : array.elements)
  {
    corners.RemoveAll();
    normals.RemoveAll();
    const auto* face = element.IsNull() || !element->IsKindOf(ZxTypeId_SolidFaceTessData)
                           ? nullptr
                           : static_cast<const ZxSolidFaceTessData*>(element.Get());
    if (face != nullptr)
    {
      for (const ZxTriangle& t : face->triangles)
      {
        const float* p[3];
        bool inside = true;
        for (int k = 0; k < 3; ++k)
        {
          p[k] = pool->GetPoint(t.corners[k].point);
          inside = inside && p[k] != nullptr;
        }
        if (!inside)
          continue;
        const double a[3] = {double(p[1][0]) - p[0][0], double(p[1][1]) - p[0][1], double(p[1][2]) - p[0][2]};
        const double b[3] = {double(p[2][0]) - p[0][0], double(p[2][1]) - p[0][1], double(p[2][2]) - p[0][2]};
        double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0.0)
          for (double& c : n)
            c /= length;
        normals.Add(stored->AddNormal(float(n[0]), float(n[1]), float(n[2])));
        for (int k = 0; k < 3; ++k)
          corners.Add(t.corners[k].point);
      }
    }
    const std::uint32_t index = stored->AddTriangleFace(corners.GetData(), normals.GetCount(), normals.GetData());
    if (face != nullptr && face->IsKindOf(ZxTypeId_BrepFaceTessData))
      KeepLoopWires(*static_cast<const ZxBrepFaceTessData*>(face), int(index), *stored);
  }
  return stored;
}

int TessellateAndAttach(ZxBrepModel& model, ZxGraphicParameters& parameters)
{
  const int status = model.Tessellate(parameters);
  if (status != 0)
    return status;
  if (parameters.output.IsNull() || int(parameters.output->elements.GetCount()) != model.GetFaceCount())
    return -1;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored(MakeStoredTessellation(*parameters.output));
  if (stored.IsNull())
    return -1;
  return model.SetTessellation(stored.Get(), -1);
}
