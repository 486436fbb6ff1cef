#include "collision/ZxInclusion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <zx/base/ZxTypeIds.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxFloatRounding.h>
#include <zx/geom/ZxgTriangleServices.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/platform/ZxPlatform.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxTessData.h>
#include <zx/tess/ZxTessIterators.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionResult.h"
#include "collision/ZxCollisionProgress.h"
#include "collision/ZxPlacement.h"
#include "foundation/ZxModelUtilities.h"

namespace
{
// Places a float corner by the matrix in doubles, rounds each coordinate to float and widens it
// again (no matrix: the corner as it is).
void PlaceRounded(const float* corner, const ZxMatrix* matrix, double out[3])
{
  out[0] = corner[0];
  out[1] = corner[1];
  out[2] = corner[2];
  if (matrix != nullptr)
  {
    TransformPoint(matrix, out, out, true);
    ZxRoundToFloat(out);
  }
}

double Diagonal(const ZxgBoundingBox& box)
{
  const double dx = box.max.x - box.min.x;
  const double dy = box.max.y - box.min.y;
  const double dz = box.max.z - box.min.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The triangles of a tessellated solid, face by face.
class TriangleReader
{
public:
  virtual ~TriangleReader() = default;
  virtual bool HasData() const = 0;
  virtual std::uint32_t FaceCount() const = 0;
  virtual std::uint32_t TriangleCount(std::uint32_t face) const = 0;
  // The corners of triangle t of face: false when they cannot be read.
  virtual bool Triangle(std::uint32_t face, std::uint32_t t, const float* corners[3]) const = 0;
};

// Through the kernel's face records and triangle readers.
class RecordReader : public TriangleReader
{
public:
  explicit RecordReader(const ZxAnyTessDataPointer* tess)
  {
    if (tess == nullptr || tess->data.IsNull())
      return;
    const ZxAnyTessData* data = tess->data.Get();
    m_records = data->GetFaceRecords(m_count);
    m_coordinates = static_cast<const float*>(data->QueryTessDataA());
    m_entries = data->QueryTessDataB();
    m_hasData = true;
  }
  bool HasData() const override { return m_hasData; }
  std::uint32_t FaceCount() const override { return m_records != nullptr ? m_count : 0; }
  std::uint32_t TriangleCount(std::uint32_t face) const override { return m_records[face].GetNumberOfTriangles(); }
  bool Triangle(std::uint32_t face, std::uint32_t t, const float* corners[3]) const override
  {
    return m_records[face].GetTriangle(m_coordinates, m_entries, t, corners) == 0;
  }
  // All triangles of a face in record order, through one iterator.
  template <class Visit>
  void ForEach(std::uint32_t face, Visit visit) const
  {
    ZxAnyIteratorTriangle iterator;
    iterator.Init(m_records + face, m_coordinates, nullptr, m_entries);
    constexpr std::uint32_t kBatch = 256;
    const float* corners[3 * kBatch];
    bool ended = false;
    while (!ended)
    {
      const std::uint32_t delivered = iterator.NextTrianglesPoints(corners, kBatch, ended);
      for (std::uint32_t t = 0; t < delivered; ++t)
        visit(corners + 3 * t);
    }
  }

private:
  const ZxAnySolidFaceTessData* m_records = nullptr;
  std::uint32_t m_count = 0;
  const float* m_coordinates = nullptr;
  const void* m_entries = nullptr;
  bool m_hasData = false;
};

// Through the face tessellations of an array of tessellations and the pool their triangles
// refer to; a corner outside the pool throws ZxStrongAssertFailed.
class FaceArrayReader : public TriangleReader
{
public:
  FaceArrayReader(const ZxArrayOfTessData* array, const ZxPoolOfPoints* pool) : m_array(array), m_pool(pool) {}
  bool HasData() const override { return m_array != nullptr && m_pool != nullptr; }
  std::uint32_t FaceCount() const override { return m_array->elements.GetCount(); }
  std::uint32_t TriangleCount(std::uint32_t face) const override
  {
    const ZxSolidFaceTessData* f = Face(face);
    return f != nullptr ? f->triangles.GetCount() : 0;
  }
  bool Triangle(std::uint32_t face, std::uint32_t t, const float* corners[3]) const override
  {
    const ZxSolidFaceTessData* f = Face(face);
    if (f == nullptr)
      return false;
    const ZxTriangle& triangle = f->triangles[int(t)];
    const ZxTArray<float>& coordinates = m_pool->GetCoordinates();
    for (int k = 0; k < 3; ++k)
    {
      const int x = int(triangle.corners[k].point);
      (void)coordinates[x + 2];  // the whole point lies in the pool
      corners[k] = &coordinates[x];
    }
    return true;
  }
  template <class Visit>
  void ForEach(std::uint32_t face, Visit visit) const
  {
    const std::uint32_t count = TriangleCount(face);
    const float* corners[3] = {nullptr, nullptr, nullptr};
    for (std::uint32_t t = 0; t < count; ++t)
    {
      if (Triangle(face, t, corners))
        visit(corners);
    }
  }

private:
  const ZxSolidFaceTessData* Face(std::uint32_t face) const
  {
    const ZxTessData* element = m_array->elements[int(face)].Get();
    if (element == nullptr || !element->IsKindOf(ZxTypeId_SolidFaceTessData))
      return nullptr;
    return static_cast<const ZxSolidFaceTessData*>(element);
  }

  const ZxArrayOfTessData* m_array;
  const ZxPoolOfPoints* m_pool;
};

// One line of a point-in-solid test: the point, the direction, and what the test found.
struct SolidLine
{
  double point[3];
  double direction[3];
  bool inside = false;
};

// Whether each line's point lies inside the container, by the signed crossings of the line with
// its triangles, all lines in one pass over the triangles. Only the faces whose box a line meets
// are read for it; a triangle wholly on one side of a plane through the line, by a margin far
// beyond rounding, cannot be crossed and is not handed to the line-triangle intersection.
template <class Reader>
void PointsInSolid(SolidLine* lines, int lineCount, const ZxSArray<ZxgBoundingBox>& faceBoxes, const Reader& container,
                   const ZxMatrix* placement, bool* interrupted)
{
  const std::uint32_t boxCount = faceBoxes.GetCount();
  // For every face, the lines whose box test it passes (one bit per line).
  std::vector<unsigned char> faceLines(boxCount, 0);
  bool anyFace = false;
  for (int l = 0; l < lineCount; ++l)
  {
    lines[l].inside = false;
    for (std::uint32_t f = 0; f < boxCount; ++f)
    {
      if (LineHitsBox(faceBoxes[int(f)], lines[l].point, lines[l].direction))
      {
        faceLines[f] |= static_cast<unsigned char>(1u << l);
        anyFace = true;
      }
    }
  }
  if (!anyFace || !container.HasData())
    return;
  double scale = 1.0;
  for (const ZxgBoundingBox& box : faceBoxes)
  {
    if (!box.IsValid())
      continue;
    for (int i = 0; i < 3; ++i)
      scale = std::fmax(scale, std::fmax(std::fabs(box.min[i]), std::fabs(box.max[i])));
  }
  // Two unit vectors across each line, for the reject.
  struct Across
  {
    ZxgVector3d u, v;
    double margin = 0.0;
    bool usable = false;
  };
  Across across[3];
  for (int l = 0; l < lineCount; ++l)
  {
    ZxgVector3d d(lines[l].direction);
    const double length = d.Length();
    Across& a = across[l];
    a.usable = length > 0 && std::isfinite(length);
    if (!a.usable)
      continue;
    d = d * (1.0 / length);
    const ZxgVector3d helper = std::fabs(d.x) < 0.6 ? ZxgVector3d(1, 0, 0) : ZxgVector3d(0, 1, 0);
    a.u = d.Cross(helper);
    a.u = a.u * (1.0 / a.u.Length());
    a.v = d.Cross(a.u);
    const ZxgVector3d P(lines[l].point);
    a.margin = 1e-9 * (scale + std::fmax(std::fabs(P.x), std::fmax(std::fabs(P.y), std::fabs(P.z))));
  }
  const std::uint32_t faceCount = container.FaceCount();
  // Under a mirror the triangles are read the other way round, so that their normals stay outward.
  const bool mirror = zx::detail::IsMirror(placement);
  // Crossings as (distance along the line, side); a line through an edge or a corner shared by
  // several triangles meets each of them at the same distance.
  std::vector<std::pair<double, int>> crossings[3];
  for (std::uint32_t f = 0; f < boxCount; ++f)
  {
    // A box beyond the faces has no triangles to count.
    if (faceLines[f] == 0 || f >= faceCount)
      continue;
    if (IsCollisionInterrupted())
    {
      if (interrupted != nullptr)
        *interrupted = true;
      for (int l = 0; l < lineCount; ++l)
        lines[l].inside = false;
      return;
    }
    container.ForEach(f, [&](const float* const corners[3]) {
      double a[3], b[3], c[3];
      PlaceRounded(corners[0], placement, a);
      PlaceRounded(corners[mirror ? 2 : 1], placement, b);
      PlaceRounded(corners[mirror ? 1 : 2], placement, c);
      for (int l = 0; l < lineCount; ++l)
      {
        if ((faceLines[f] & (1u << l)) == 0)
          continue;
        const double* point = lines[l].point;
        const Across& x = across[l];
        if (x.usable)
        {
          const auto side = [point](const ZxgVector3d& w, const double* q) {
            return (q[0] - point[0]) * w.x + (q[1] - point[1]) * w.y + (q[2] - point[2]) * w.z;
          };
          const double u0 = side(x.u, a), u1 = side(x.u, b), u2 = side(x.u, c);
          if ((u0 > x.margin && u1 > x.margin && u2 > x.margin) ||
              (u0 < -x.margin && u1 < -x.margin && u2 < -x.margin))
            continue;
          const double v0 = side(x.v, a), v1 = side(x.v, b), v2 = side(x.v, c);
          if ((v0 > x.margin && v1 > x.margin && v2 > x.margin) ||
              (v0 < -x.margin && v1 < -x.margin && v2 < -x.margin))
            continue;
        }
        double hit[3];
        if (!IntersectLineTriangle(point, lines[l].direction, a, b, c, 1e-15, hit))
          continue;
        const ZxgVector3d A(a), B(b), C(c), P(point), D(lines[l].direction);
        const ZxgVector3d n = (B - A).Cross(C - A);
        const ZxgVector3d H(hit);
        const double s = n.Dot(H - P);
        const double length = D.Length();
        crossings[l].emplace_back(length > 0 ? (H - P).Dot(D) / length : 0.0, s >= 0 ? 1 : -1);
      }
    });
  }
  // Crossings at one distance along the line count once per side: entering or leaving through
  // a shared edge is one crossing, grazing a fold (one triangle of each side) is none.
  for (int l = 0; l < lineCount; ++l)
  {
    std::vector<std::pair<double, int>>& list = crossings[l];
    std::sort(list.begin(), list.end());
    const double* point = lines[l].point;
    const double reach = 1.0 + std::fmax(std::fabs(point[0]), std::fmax(std::fabs(point[1]), std::fabs(point[2])));
    int sum = 0;
    for (std::size_t k = 0; k < list.size();)
    {
      const double start = list[k].first;
      bool plus = false, minus = false;
      for (; k < list.size() && list[k].first - start <= 1e-9 * (reach + std::fabs(start)); ++k)
      {
        plus = plus || list[k].second > 0;
        minus = minus || list[k].second < 0;
      }
      sum += (plus ? 1 : 0) - (minus ? 1 : 0);
    }
    lines[l].inside = sum > 0;
  }
}

template <class Reader>
bool PointInSolid(const double point[3], const double direction[3], const ZxSArray<ZxgBoundingBox>& faceBoxes,
                  const Reader& container, const ZxMatrix* placement, bool* interrupted)
{
  SolidLine line;
  for (int i = 0; i < 3; ++i)
  {
    line.point[i] = point[i];
    line.direction[i] = direction[i];
  }
  PointsInSolid(&line, 1, faceBoxes, container, placement, interrupted);
  return line.inside;
}

// The inclusion test on two items whose triangles the readers give.
template <class Reader>
ZxInclusionAnswer Inclusion(const ZxRepresentationItem* item1, const ZxRepresentationItem* item2, const ZxMatrix* m1,
                            const ZxMatrix* m2, const ZxgBoundingBox& global1, const ZxgBoundingBox& global2,
                            const ZxSArray<ZxgBoundingBox>& boxes1, const ZxSArray<ZxgBoundingBox>& boxes2,
                            const Reader& reader1, const Reader& reader2, bool mayRefuse)
{
  ZxInclusionAnswer answer;
  const bool s1 = IsSolidItem(item1);
  const bool s2 = IsSolidItem(item2);
  answer.bothSolids = s1 && s2;
  const void* solid1 = GetItemSingleSolid(item1);
  const void* solid2 = GetItemSingleSolid(item2);
  if (mayRefuse && (solid1 == nullptr || solid2 == nullptr || (!s1 && !s2)))
  {
    answer.status = -1;
    return answer;
  }

  // The same solid under the same placement (within a millionth of its size).
  if (solid1 != nullptr && solid1 == solid2 && s1 &&
      ((m1 == nullptr && m2 == nullptr) ||
       (m1 != nullptr && m2 != nullptr && zx::detail::IsSamePlacementOfPlacedBox(m1, m2, global1))))
  {
    answer.write = true;
    answer.intersectExist = true;
    answer.solutionType = 6;
    return answer;
  }

  ZxgBoundingBox b1 = global1;
  ZxgBoundingBox b2 = global2;
  ZxgBoundingBox common = b1;
  if (IntersectBoxesInPlace(common, b2) != 0)
  {
    answer.write = true;
    return answer;
  }

  const double dc = Diagonal(common);
  const double d1 = Diagonal(b1);
  const double d2 = Diagonal(b2);
  bool firstContains;
  if (std::fabs(d2 - dc) <= 1e-6)
    firstContains = true;
  else if (std::fabs(d1 - dc) <= 1e-6)
    firstContains = false;
  else
    firstContains = d2 <= d1;
  if (!(firstContains ? s1 : s2))
  {
    answer.write = true;
    return answer;
  }

  if (!reader1.HasData() || !reader2.HasData())
    return answer;
  const Reader& inner = firstContains ? reader2 : reader1;
  const Reader& container = firstContains ? reader1 : reader2;
  const ZxMatrix* innerPlacement = firstContains ? m2 : m1;
  const ZxMatrix* containerPlacement = firstContains ? m1 : m2;
  const ZxSArray<ZxgBoundingBox>& containerBoxes = firstContains ? boxes1 : boxes2;
  const std::uint32_t faceCount = inner.FaceCount();
  // Without a face there is nothing to sample.
  if (faceCount == 0)
    return answer;

  ZxCrtSrand(unsigned(ZxCrtTime()));
  // The three samples, then their lines in one pass over the container's triangles.
  SolidLine lines[3];
  int lineCount = 0;
  for (int trial = 0; trial < 3; ++trial)
  {
    const std::uint32_t face = std::uint32_t(double(ZxCrtRand()) / 32767.0 * double(faceCount - 1));
    const std::uint32_t triangleCount = inner.TriangleCount(face);
    if (triangleCount == 0)
      continue;
    const std::uint32_t triangle = std::uint32_t(double(ZxCrtRand()) / 32767.0 * double(triangleCount - 1));
    const float* corners[3] = {nullptr, nullptr, nullptr};
    if (!inner.Triangle(face, triangle, corners))
      continue;
    double p[3][3];
    for (int k = 0; k < 3; ++k)
    {
      for (int i = 0; i < 3; ++i)
        p[k][i] = corners[k][i];
      TransformPoint(innerPlacement, p[k], p[k], true);
    }
    const ZxgVector3d A(p[0]), B(p[1]), C(p[2]);
    const ZxgVector3d P = A + 0.3333333 * (B - A) + 0.3333333 * (C - A);
    // The triangle's outward normal: turned back under a mirror.
    const ZxgVector3d D = zx::detail::IsMirror(innerPlacement) ? (C - A).Cross(B - A) : (B - A).Cross(C - A);
    for (int i = 0; i < 3; ++i)
    {
      lines[lineCount].point[i] = P[i];
      lines[lineCount].direction[i] = D[i];
    }
    ++lineCount;
  }
  bool interrupted = false;
  PointsInSolid(lines, lineCount, containerBoxes, container, containerPlacement, &interrupted);
  if (interrupted)
  {
    answer.status = ZxInclusionInterrupted;
    return answer;
  }
  int inside = 0;
  for (int l = 0; l < lineCount; ++l)
    inside += lines[l].inside ? 1 : 0;
  if (inside >= 2)
  {
    answer.write = true;
    answer.intersectExist = true;
    answer.solutionType = firstContains ? 7 : 6;
  }
  return answer;
}

int WriteAnswer(const ZxInclusionAnswer& answer, ZxCollisionResult& result, bool& bothSolids)
{
  bothSolids = answer.bothSolids;
  if (answer.status == 0 && answer.write)
  {
    result.SetIntersectExist(answer.intersectExist);
    result.SetSolutionType(answer.solutionType);
  }
  return answer.status;
}
}  // namespace

bool IsSolidItem(const ZxRepresentationItem* item)
{
  if (item == nullptr)
    return false;
  if (item->IsKindOf(ZxTypeId_BrepModel))
    return static_cast<const ZxBrepModel*>(item)->IsSolid();
  if (item->IsKindOf(ZxTypeId_PolyBrepModel))
    return static_cast<const ZxPolyBrepModel*>(item)->IsSolid();
  return false;
}

const void* GetItemSingleSolid(const ZxRepresentationItem* item)
{
  if (item == nullptr)
    return nullptr;
  if (const ZxBrepModel* solid = GetSingleSolid(item))
    return solid;
  if (item->IsKindOf(ZxTypeId_PolyBrepModel))
    return static_cast<const ZxPolyBrepModel*>(item)->GetPolyBrepData();
  return nullptr;
}

bool LineHitsBox(const ZxgBoundingBox& box, const double point[3], const double direction[3])
{
  // Faces in the order y = min, x = max, y = max, x = min, z = max, z = min: the axis across the
  // face, the side, and the two axes along it. The face planes take the unit normal of their
  // axis, so a box of zero thickness keeps well-defined faces.
  struct Face
  {
    int axis;
    bool maximum;
    int u;
    int v;
  };
  static constexpr Face kFaces[6] = {{1, false, 0, 2}, {0, true, 1, 2}, {1, true, 0, 2},
                                     {0, false, 1, 2}, {2, true, 0, 1}, {2, false, 0, 1}};
  for (const Face& face : kFaces)
  {
    double planePoint[3] = {box.min.x, box.min.y, box.min.z};
    planePoint[face.axis] = face.maximum ? box.max[face.axis] : box.min[face.axis];
    double normal[3] = {0.0, 0.0, 0.0};
    normal[face.axis] = 1.0;
    double hit[3];
    if (!IntersectLinePlane(point, direction, planePoint, normal, 1e-9, hit))
      continue;
    if (box.min[face.u] <= hit[face.u] && hit[face.u] <= box.max[face.u] && box.min[face.v] <= hit[face.v] &&
        hit[face.v] <= box.max[face.v])
      return true;
  }
  return false;
}

bool IsPointInSolid(const double point[3], const double direction[3], const ZxSArray<ZxgBoundingBox>& faceBoxes,
                    const ZxAnyTessDataPointer* container, const ZxMatrix* placement, bool* interrupted)
{
  return PointInSolid(point, direction, faceBoxes, RecordReader(container), placement, interrupted);
}

bool IsPointInSolid(const double point[3], const double direction[3], const ZxCollisionBrepBoxes& faceBoxes,
                    const ZxAnyTessDataPointer* container, const ZxMatrix* placement, bool* interrupted)
{
  return PointInSolid(point, direction, faceBoxes.Boxes(), RecordReader(container), placement, interrupted);
}

bool IsPointInSolid(const double point[3], const double direction[3], const ZxCollisionBrepBoxes& faceBoxes,
                    const ZxArrayOfTessData& container, const ZxPtr<ZxPoolOfPoints>& pool, const ZxMatrix* placement,
                    bool* interrupted)
{
  return PointInSolid(point, direction, faceBoxes.Boxes(), FaceArrayReader(&container, pool.Get()), placement,
                      interrupted);
}

ZxInclusionAnswer TestInclusion(const ZxRepresentationItem* item1, const ZxRepresentationItem* item2,
                                const ZxMatrix* m1, const ZxMatrix* m2, const ZxgBoundingBox& global1,
                                const ZxgBoundingBox& global2, const ZxSArray<ZxgBoundingBox>& boxes1,
                                const ZxSArray<ZxgBoundingBox>& boxes2, const ZxAnyTessDataPointer* t1,
                                const ZxAnyTessDataPointer* t2, bool mayRefuse)
{
  return Inclusion(item1, item2, m1, m2, global1, global2, boxes1, boxes2, RecordReader(t1), RecordReader(t2),
                   mayRefuse);
}

int IsOneSolidInsideOther(const ZxCollisionBrepBrep& object, const ZxMatrix* m1, const ZxMatrix* m2,
                          const ZxCollisionBrepBoxes* boxes1, const ZxCollisionBrepBoxes* boxes2,
                          const ZxAnyTessDataPointer* t1, const ZxAnyTessDataPointer* t2, ZxCollisionResult& result,
                          bool& bothSolids)
{
  const ZxSArray<ZxgBoundingBox> none;
  const ZxgBoundingBox empty;
  const ZxInclusionAnswer answer = TestInclusion(
      object.Arg1(), object.Arg2(), m1, m2, boxes1 != nullptr ? boxes1->GlobalBox() : empty,
      boxes2 != nullptr ? boxes2->GlobalBox() : empty, boxes1 != nullptr ? boxes1->Boxes() : none,
      boxes2 != nullptr ? boxes2->Boxes() : none, t1, t2, false);
  return WriteAnswer(answer, result, bothSolids);
}

int IsOneSolidInsideOther(const ZxCollisionBrepBrep& object, const ZxMatrix* m1, const ZxMatrix* m2,
                          const ZxCollisionBrepBoxes* boxes1, const ZxCollisionBrepBoxes* boxes2,
                          const ZxPtr<ZxPoolOfPoints>& pool1, const ZxPtr<ZxPoolOfPoints>& pool2,
                          const ZxArrayOfTessData* a1, const ZxArrayOfTessData* a2, ZxCollisionResult& result,
                          bool& bothSolids)
{
  const ZxSArray<ZxgBoundingBox> none;
  const ZxgBoundingBox empty;
  const ZxInclusionAnswer answer =
      Inclusion(object.Arg1(), object.Arg2(), m1, m2, boxes1 != nullptr ? boxes1->GlobalBox() : empty,
                boxes2 != nullptr ? boxes2->GlobalBox() : empty, boxes1 != nullptr ? boxes1->Boxes() : none,
                boxes2 != nullptr ? boxes2->Boxes() : none, FaceArrayReader(a1, pool1.Get()),
                FaceArrayReader(a2, pool2.Get()), true);
  return WriteAnswer(answer, result, bothSolids);
}

int IsOneSolidInsideOtherDist(const ZxMatrix* m1, const ZxMatrix* m2, const ZxRepresentationItem* item1,
                              const ZxRepresentationItem* item2, const ZxgBoundingBox& global1,
                              const ZxgBoundingBox& global2, const ZxSArray<ZxgBoundingBox>& boxes1,
                              const ZxSArray<ZxgBoundingBox>& boxes2, const ZxAnyTessDataPointer* t1,
                              const ZxAnyTessDataPointer* t2, ZxCollisionResult& result, bool& bothSolids)
{
  const ZxInclusionAnswer answer = TestInclusion(item1, item2, m1, m2, global1, global2, boxes1, boxes2, t1, t2, true);
  return WriteAnswer(answer, result, bothSolids);
}
