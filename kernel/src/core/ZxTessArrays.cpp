// Tessellations on a point pool, arrays of tessellations and tessellation parameters.
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxTessData.h>

namespace
{
// Adds the corners of triangles in pool, under matrix, to box. False when a corner lies outside.
bool AddTriangles(const ZxSArray<ZxTriangle>& triangles, const ZxPoolOfPoints& pool, const ZxMatrix* matrix,
                  ZxgBoundingBox& box)
{
  for (const ZxTriangle& t : triangles)
  {
    for (const ZxVertexRef& corner : t.corners)
    {
      const float* p = pool.GetPoint(corner.point);
      // Corners added before this one stay in the box, so a caller that gets false has to discard
      // it.
      if (p == nullptr)
        return false;
      double q[3] = {p[0], p[1], p[2]};
      TransformPoint(matrix, q, q, true);
      box.AddPoint(q, true);
    }
  }
  return true;
}
} // namespace

ZxTessData::~ZxTessData() = default;

ZxPoolOfPoints* ZxTessData::GetPoolOfPoints() const
{
  return nullptr;
}

void ZxTessData::SetPoolOfPoints(ZxPoolOfPoints*) {}

int ZxTessData::TriangulateFromWires(const ZxgSurface*, int, int, ZxTArray<ZxUVPair>&, bool*, ZxTArray<std::int64_t>*)
{
  return -1;
}

// Gives one box for each element, in array order; a null element gets an untouched box, which
// keeps the indices aligned. The result is built aside and moved at the end, so a failure leaves
// boxes as it was.
int ZxTessData::ComputeFaceBoxes(const ZxArrayOfTessData& array, ZxSArray<ZxgBoundingBox>& boxes,
                                 const ZxMatrix* matrix)
{
  const std::uint32_t count = array.elements.GetCount();
  ZxSArray<ZxgBoundingBox> result;
  result.SetCapacity(count);
  for (std::uint32_t i = 0; i < count; ++i)
  {
    ZxgBoundingBox box;
    const ZxTessData* element = array.elements[int(i)].Get();
    if (element != nullptr)
    {
      const auto* face = dynamic_cast<const ZxSolidFaceTessData*>(element);
      if (face != nullptr)
      {
        // A face's own pool comes first, and the pool of the array serves faces that have none.
        // Calling the face's ComputeBox instead would fail for these, since it knows only its own
        // pool.
        const ZxPoolOfPoints* pool = face->pool.Get() != nullptr ? face->pool.Get() : array.handle.Get();
        if (pool == nullptr || !AddTriangles(face->triangles, *pool, matrix, box))
          return -1;
      }
      else
      {
        // A failure here is not passed on: an element of another type that has no points just
        // contributes an empty box.
        element->ComputeBox(box, matrix);
      }
    }
    result.Add(box);
  }
  boxes = std::move(result);
  return 0;
}

ZxSolidFaceTessData::~ZxSolidFaceTessData() = default;

const float* ZxSolidFaceTessData::GetCoordinates() const
{
  return pool.IsNull() ? nullptr : pool->GetCoordinates().GetData();
}

std::uint32_t ZxSolidFaceTessData::GetCoordinateCount() const
{
  return pool.IsNull() ? 0 : pool->GetCoordinates().GetCount();
}

int ZxSolidFaceTessData::ComputeBox(ZxgBoundingBox& box, const ZxMatrix* matrix) const
{
  box.SetEmpty();
  if (pool.IsNull() || !AddTriangles(triangles, *pool, matrix, box))
  {
    // AddTriangles may have stopped halfway, so the partial box is emptied before the failure is
    // reported.
    box.SetEmpty();
    return -1;
  }
  return box.IsValid() ? 0 : -1;
}

// Goes through ComputeFaceBoxes so that faces relying on the array's pool are included. One face
// with a corner outside its pool makes the whole call fail with an empty box.
int ZxArrayOfTessData::ComputeBox(ZxgBoundingBox& box, const ZxMatrix* matrix) const
{
  box.SetEmpty();
  ZxSArray<ZxgBoundingBox> boxes;
  if (ZxTessData::ComputeFaceBoxes(*this, boxes, matrix) != 0)
    return -1;
  for (const ZxgBoundingBox& b : boxes)
    box.AddBox(b);
  return box.IsValid() ? 0 : -1;
}

ZxGraphicParameters::~ZxGraphicParameters() = default;
