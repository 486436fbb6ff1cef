/*
 * Re-triangulates B-rep faces in the parameter plane of their surface, and turns a meshed model
 * into the stored tessellation attached to it. A face owns a consecutive run of points in a shared
 * pool, starting at firstPoint, with two floats in uv for each. Adding points therefore means
 * extending pool, uv, normals and pointCount together. TriangulateFromWires adopts the points its
 * caller appended, feeds points, loops and wires to the constrained triangulation, and replaces
 * the triangles last. TessellateAndAttach is a separate path: it meshes the model, copies the
 * result with MakeStoredTessellation and gives the copy to the model.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <vector>

#include <zx/geom/ZxgConstrainedTriangulation.h>

#include <zx/brep/ZxBrepModel.h>
#include <zx/brep/ZxBrepTessellation.h>
#include <zx/tess/ZxGraphicParameters.h>

ZxBrepFaceTessData::~ZxBrepFaceTessData() = default;

// Hands out the loop wires only; the extra wires are not among them.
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
  // The test against firstPoint has to come first, because the unsigned subtraction would wrap
  // below it. With firstPoint 10, offset 36 is point 12, the third of the face, and its parameters
  // are uv[4] and uv[5].
  if (index < firstPoint || index - firstPoint >= pointCount || 2 * (index - firstPoint) + 1 >= uv.GetCount())
    return -1;
  u = uv[int(2 * (index - firstPoint))];
  v = uv[int(2 * (index - firstPoint) + 1)];
  return 0;
}

namespace
{
// The (u, v) of every pool point: the face's own points from its parameters, the others (0, 0).
void PoolParameters(const ZxBrepFaceTessData& face, ZxTArray<ZxUVPair>& uvs)
{
  uvs.RemoveAll();
  const ZxPoolOfPoints* points = face.pool.Get();
  // One entry per pool point, including those of other faces, lets later code look up any corner
  // as uvs[offset / 3].
  const std::uint32_t count = points != nullptr ? points->GetPointCount() : face.firstPoint + face.pointCount;
  uvs.SetCapacity(count);
  for (std::uint32_t i = 0; i < count; ++i)
  {
    ZxUVPair uv;
    if (face.GetPointParameters(3 * i, uv.u, uv.v) != 0)
      uv = ZxUVPair();
    uvs.Add(uv);
  }
}

// Marks an engine point that no pool point stands for yet; TriangulateFromWires appends one for it
// after triangulating.
constexpr std::uint32_t kUnplaced = 0xFFFFFFFFu;

// Points appended to the pool after the face's own (by the caller, for the wires it adds) become
// the face's: each takes the parameters of the first wire vertex that names it (loop wires
// first; (0, 0) when none does) and, in a pool with normals, a zero normal.
void AdoptAppendedPoints(ZxBrepFaceTessData& face, ZxPoolOfPoints& points, ZxTArray<ZxUVPair>& uvs)
{
  const std::uint32_t end = face.firstPoint + face.pointCount, total = points.GetPointCount();
  // Appending to uv is only right while it holds exactly two floats per point of the face;
  // otherwise the new pairs would land at the wrong points.
  if (total <= end || face.uv.GetCount() != 2 * face.pointCount)
    return;
  // Indexed from end: with 17 points up to the end of the face and 20 in the pool, the three flags
  // stand for points 17 to 19.
  std::vector<char> known(total - end, 0);
  auto take = [&](const ZxStripe& stripe) {
    const std::uint32_t n = std::min(stripe.indices.GetCount(), stripe.parameters.GetCount() / 2);
    for (std::uint32_t k = 0; k < n; ++k)
    {
      const std::uint32_t offset = stripe.indices[int(k)], index = offset / 3;
      if (offset % 3 != 0 || index < end || index >= total || known[index - end] != 0)
        continue;
      known[index - end] = 1;
      uvs[int(index)] = ZxUVPair{stripe.parameters[int(2 * k)], stripe.parameters[int(2 * k + 1)]};
    }
  };
  for (const ZxPtr<ZxArrayOfStripes>& group : face.loops)
    if (!group.IsNull())
      for (const ZxPtr<ZxStripe>& stripe : group->stripes)
        if (!stripe.IsNull())
          take(*stripe);
  for (const ZxPtr<ZxStripe>& stripe : face.extraWires)
    if (!stripe.IsNull())
      take(*stripe);
  for (std::uint32_t i = end; i < total; ++i)
  {
    face.uv.Add(float(uvs[int(i)].u));
    face.uv.Add(float(uvs[int(i)].v));
  }
  if (points.IsKindOf(ZxTypeId_NormalizedPoolOfPoints))
  {
    ZxTArray<float>& normals = static_cast<ZxNormalizedPoolOfPoints&>(points).GetNormalsForWriting();
    // Normals run parallel to the coordinates, three floats per point, so the array is filled up
    // to the new point count.
    while (normals.GetCount() < 3 * total)
      normals.Add(0.0f);
  }
  face.pointCount = total - face.firstPoint;
}

// A few float steps of the largest parameter of the face's points.
double WeldTolerance(const ZxBrepFaceTessData& face, const ZxTArray<ZxUVPair>& uvs)
{
  // The tolerance grows with the parameters because the spacing of floats does: a largest
  // parameter of 100 gives about 4.8e-5. Values that are not finite are passed over, since one
  // infinity would make the tolerance infinite and weld everything.
  double largest = 0.0;
  for (std::uint32_t i = face.firstPoint; i < face.firstPoint + face.pointCount && i < uvs.GetCount(); ++i)
  {
    const ZxUVPair& uv = uvs[int(i)];
    if (std::isfinite(uv.u) && std::isfinite(uv.v))
      largest = std::max({largest, std::fabs(uv.u), std::fabs(uv.v)});
  }
  return 4.0 * double(FLT_EPSILON) * largest;
}

// Twice the area of the triangle, positive when a, b, c run counterclockwise: (0, 0), (1, 0), (0,
// 1) gives 1. The callers use only its sign or a ratio of two such values, so the factor of two
// doesn't matter.
double SignedArea(const ZxUVPair& a, const ZxUVPair& b, const ZxUVPair& c)
{
  return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}
} // namespace

int ZxBrepFaceTessData::TriangulateFromWires(const ZxgSurface*, int, int, ZxTArray<ZxUVPair>& uvs, bool* withRegions,
                                             ZxTArray<std::int64_t>* regions)
{
  PoolParameters(*this, uvs);
  // Without extra wires the triangles stay as they are and form the single region 1. withRegions
  // is not written on this path, so it keeps the value the caller gave it.
  if (extraWires.GetCount() == 0)
  {
    if (regions != nullptr)
    {
      regions->RemoveAll();
      for (std::uint32_t t = 0; t < triangles.GetCount(); ++t)
        regions->Add(1);
    }
    return 0;
  }
  ZxPoolOfPoints* points = pool.Get();
  if (points == nullptr || loops.GetCount() == 0)
    return -1;
  // Has to run before the engine gets its points, since it extends pointCount and fills in the
  // parameters of the appended points that the loop below reads.
  AdoptAppendedPoints(*this, *points, uvs);

  // The engine's points: every point of the face (interior mesh points kept), then the extra
  // wires' points; engine point k stands for the pool offset offsets[k]. Parameters a few float
  // steps apart are one point (a wire end computed on a loop edge lies on it).
  ZxConstrainedTriangulation2d engine(WeldTolerance(*this, uvs));
  std::vector<std::uint32_t> offsets;
  std::map<std::uint32_t, int> engineOf;
  auto pointOf = [&](std::uint32_t offset, double u, double v) {
    const auto found = engineOf.find(offset);
    if (found != engineOf.end())
      return found->second;
    const int k = engine.AddPoint(u, v);
    // The index is past the end only when the engine made a new point. A point welded to an
    // earlier one gets that one's index, and the offset recorded first stays.
    if (k >= int(offsets.size()))
      offsets.resize(std::size_t(k) + 1, offset);
    engineOf[offset] = k;
    return k;
  };
  for (std::uint32_t i = 0; i < pointCount; ++i)
  {
    const std::uint32_t offset = 3 * (firstPoint + i);
    pointOf(offset, uvs[int(firstPoint + i)].u, uvs[int(firstPoint + i)].v);
  }
  // Loops from the loop wires, in their own parameters (the two sides of a seam are two points).
  for (const ZxPtr<ZxArrayOfStripes>& group : loops)
  {
    if (group.IsNull())
      continue;
    std::vector<int> loop;
    for (const ZxPtr<ZxStripe>& stripe : group->stripes)
    {
      if (stripe.IsNull())
        continue;
      const std::uint32_t n = std::min(stripe->indices.GetCount(), stripe->parameters.GetCount() / 2);
      for (std::uint32_t k = 0; k < n; ++k)
      {
        // Taken from the stripe and not from uvs, which has a single entry per pool point. On a
        // seam a point may be known at u = 0 while the stripe reaches it at u = 6.28; the engine
        // then gets a second point that stands for the same pool offset.
        const int e = engine.AddPoint(stripe->parameters[int(2 * k)], stripe->parameters[int(2 * k + 1)]);
        if (e >= int(offsets.size()))
          offsets.resize(std::size_t(e) + 1, stripe->indices[int(k)]);
        // Where one stripe ends and the next begins, the shared vertex comes twice in a row;
        // keeping both would give an edge without length.
        if (loop.empty() || loop.back() != e)
          loop.push_back(e);
      }
    }
    // The last stripe ends where the first began, so 0, 1, 2, 0 becomes 0, 1, 2. Fewer than three
    // points enclose nothing and are not passed on.
    while (loop.size() > 1 && loop.front() == loop.back())
      loop.pop_back();
    if (loop.size() >= 3)
      engine.AddLoop(loop);
  }
  for (const ZxPtr<ZxStripe>& wire : extraWires)
  {
    if (wire.IsNull())
      continue;
    const std::uint32_t n = std::min(wire->indices.GetCount(), wire->parameters.GetCount() / 2);
    // Starts afresh for each wire, so that the end of one is not joined to the start of the next.
    int previous = -1;
    for (std::uint32_t k = 0; k < n; ++k)
    {
      const float u = wire->parameters[int(2 * k)], v = wire->parameters[int(2 * k + 1)];
      const int e = engine.AddPoint(u, v);
      // A wire vertex is the pool point it names only when that point has its parameters; else it
      // is placed as a new point.
      const std::uint32_t named = wire->indices[int(k)];
      // An exact comparison works here because the entries in uvs were themselves read from
      // floats.
      const bool same = named % 3 == 0 && named / 3 < uvs.GetCount() && uvs[int(named / 3)].u == double(u) &&
                        uvs[int(named / 3)].v == double(v);
      if (e >= int(offsets.size()))
        offsets.resize(std::size_t(e) + 1, same ? named : kUnplaced);
      if (previous >= 0)
        engine.AddSegment(previous, e);
      previous = e;
    }
  }
  if (engine.Triangulate() != 0)
    return -1;

  // New points (crossings) appended to the pool with their parameters, placed (and given a normal)
  // by the mesher's triangle that holds them in the parameter plane (the nearest when none does).
  auto* normalized = points->IsKindOf(ZxTypeId_NormalizedPoolOfPoints) ? static_cast<ZxNormalizedPoolOfPoints*>(points)
                                                                        : nullptr;
  const ZxSArray<ZxTriangle> original = triangles;
  // Triangulate may add points where constraints cross; they get the indices from given upwards.
  const std::size_t given = offsets.size();
  for (std::size_t k = 0; k < engine.GetPointCount(); ++k)
  {
    // A point that has an offset is in the pool already. What remains are wire vertices marked
    // kUnplaced and the points the engine added itself.
    if (k < given && offsets[k] != kUnplaced)
      continue;
    const double* at = engine.GetPoint(int(k));
    const ZxUVPair q{at[0], at[1]};
    double bestGap = HUGE_VAL, weights[3] = {1.0, 0.0, 0.0};
    const ZxTriangle* holder = nullptr;
    for (const ZxTriangle& t : original)
    {
      const ZxUVPair& a = uvs[int(t.corners[0].point / 3)];
      const ZxUVPair& b = uvs[int(t.corners[1].point / 3)];
      const ZxUVPair& c = uvs[int(t.corners[2].point / 3)];
      const double area = SignedArea(a, b, c);
      if (area == 0.0)
        continue;
      // Barycentric weights of q; dividing by the signed area makes them independent of the
      // winding. In the triangle (0, 0), (1, 0), (0, 1), the point (0.25, 0.25) has weights 0.5,
      // 0.25, 0.25 and gap 0, while (1, 1) has -1, 1, 1 and gap 1. The smallest gap wins, and on a
      // tie the earlier triangle.
      double w[3] = {SignedArea(q, b, c) / area, SignedArea(a, q, c) / area, SignedArea(a, b, q) / area};
      const double gap = std::fmax(0.0, -std::fmin(w[0], std::fmin(w[1], w[2])));
      if (gap < bestGap)
      {
        bestGap = gap;
        holder = &t;
        for (int i = 0; i < 3; ++i)
          weights[i] = w[i];
      }
    }
    // Without a triangle that has an area in the parameter plane there is nothing to interpolate
    // from.
    if (holder == nullptr)
      return -1;
    float place[3] = {0.0f, 0.0f, 0.0f}, normal[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
      const std::uint32_t o = holder->corners[i].point;
      const float* c = points->GetPoint(o);
      if (c == nullptr)
        return -1;
      for (int d = 0; d < 3; ++d)
      {
        // For a point outside its holder one weight is negative, and the sum then continues the
        // triangle's plane beyond its edge. Normals are read at the point's offset, as both arrays
        // run in parallel.
        place[d] = float(double(place[d]) + weights[i] * double(c[d]));
        if (normalized != nullptr && normalized->GetNormals().GetCount() > o + 2)
          normal[d] = float(double(normal[d]) + weights[i] * double(normalized->GetNormals()[int(o + d)]));
      }
    }
    const std::uint32_t offset = points->AddPoint(place[0], place[1], place[2]);
    if (normalized != nullptr)
    {
      ZxTArray<float>& normals = normalized->GetNormalsForWriting();
      for (int d = 0; d < 3; ++d)
        normals.Add(normal[d]);
    }
    // k only rises, so a point the engine added is pushed exactly at position k.
    if (k < given)
      offsets[k] = offset;
    else
      offsets.push_back(offset);
    // Keeps entry i of uvs on pool point i, and the face's own uv at two floats per point.
    uvs.Add(q);
    this->uv.Add(float(q.u));
    this->uv.Add(float(q.v));
  }
  pointCount = points->GetPointCount() - firstPoint;

  // The mesher's winding in the parameter plane decides the winding of the new triangles.
  bool flip = false;
  // The first triangle with an area speaks for the whole face; those without one have no direction
  // to show.
  for (const ZxTriangle& t : triangles)
  {
    const double area = SignedArea(uvs[int(t.corners[0].point / 3)], uvs[int(t.corners[1].point / 3)],
                                   uvs[int(t.corners[2].point / 3)]);
    if (area != 0.0)
    {
      flip = area < 0.0;
      break;
    }
  }
  const std::vector<ZxConstrainedTriangulation2d::Triangle>& made = engine.GetTriangles();
  // Reached only after the last exit with -1, so a failed call leaves the face's triangles as they
  // were.
  triangles.RemoveAll();
  triangles.SetCapacity(std::uint32_t(made.size()));
  for (const ZxConstrainedTriangulation2d::Triangle& m : made)
  {
    ZxTriangle t;
    for (int c = 0; c < 3; ++c)
    {
      // When flipping, corners 0, 1, 2 are read from 0, 2, 1: the first stays and the other two
      // swap, which reverses the winding.
      const std::uint32_t offset = offsets[std::size_t(m.v[flip ? (3 - c) % 3 : c])];
      t.corners[c].point = offset;
      t.corners[c].normal = offset;
    }
    triangles.Add(t);
  }
  if (regions != nullptr)
  {
    // Regions: triangles joined across edges that lie on no constraint, numbered from 1.
    regions->RemoveAll();
    // The smaller index comes first in the key, so both neighbours of an edge land in the same
    // entry whichever way they run along it. Constraint edges are left out, which is what stops
    // the fill below: a square cut by one wire from side to side gives regions 1 and 2.
    std::map<std::pair<int, int>, std::vector<int>> byEdge;
    for (std::size_t i = 0; i < made.size(); ++i)
      for (int e = 0; e < 3; ++e)
        if ((made[i].constraint & (1 << e)) == 0)
        {
          const int a = made[i].v[e], b = made[i].v[(e + 1) % 3];
          byEdge[{std::min(a, b), std::max(a, b)}].push_back(int(i));
        }
    std::vector<std::int64_t> region(made.size(), 0);
    std::int64_t next = 0;
    for (std::size_t i = 0; i < made.size(); ++i)
    {
      if (region[i] != 0)
        continue;
      region[i] = ++next;
      std::vector<int> stack{int(i)};
      while (!stack.empty())
      {
        const int t = stack.back();
        stack.pop_back();
        for (int e = 0; e < 3; ++e)
        {
          if ((made[std::size_t(t)].constraint & (1 << e)) != 0)
            continue;
          const int a = made[std::size_t(t)].v[e], b = made[std::size_t(t)].v[(e + 1) % 3];
          for (int o : byEdge[{std::min(a, b), std::max(a, b)}])
            if (region[std::size_t(o)] == 0)
            {
              // Numbered before it is pushed, so no triangle enters the stack twice.
              region[std::size_t(o)] = next;
              stack.push_back(o);
            }
        }
      }
    }
    // The triangles were added in the order of made, so entry i is the region of triangle i.
    for (std::int64_t r : region)
      regions->Add(r);
    if (withRegions != nullptr)
      *withRegions = true;
  }
  return 0;
}

namespace
{
// The loop wires of a face as its wire items: one item per edge, in loop order; an edge met
// twice in the face (a seam) gives none.
void KeepLoopWires(const ZxBrepFaceTessData& face, int index, ZxStoredArrayOfSolidFaceTessData& stored)
{
  // Counted over the whole face beforehand, because the second use of an edge may come in a later
  // stripe or loop. Stripes with identifier -1 are not counted, and each keeps its own item.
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
      // Read before the offsets are added: with 12 offsets stored, a stripe of 5 gets start 12 and
      // count 5, and the next item starts at 17.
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
  // Copied in pool order, so that an offset names the same point in the copy; corners and wire
  // points are carried over unchanged because of this.
  for (std::uint32_t i = 0; i + 2 < xyz.GetCount(); i += 3)
    stored->AddPoint(xyz[int(i)], xyz[int(i + 1)], xyz[int(i + 2)]);
  ZxTArray<std::uint32_t> corners, normals;
  for (const ZxPtr<ZxTessData>& element : array.elements)
  {
    corners.RemoveAll();
    normals.RemoveAll();
    // A null element, or one of another kind, still becomes a face without triangles, which keeps
    // stored face numbers equal to element numbers.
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
        // One normal per triangle, from the cross product of two sides: (0, 0, 0), (2, 0, 0), (0,
        // 3, 0) gives (0, 0, 6), then (0, 0, 1). A triangle without area skips the division and
        // keeps a zero normal.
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
    // Each triangle kept has added one normal, so the number of normals is also the number of
    // triangles.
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
  // Stored face k has to be face k of the model, so a mesh with another number of elements is not
  // attached.
  if (parameters.output.IsNull() || int(parameters.output->elements.GetCount()) != model.GetFaceCount())
    return -1;
  // Held by a counted pointer, so the copy's reference is given back on every way out.
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored(MakeStoredTessellation(*parameters.output));
  if (stored.IsNull())
    return -1;
  return model.SetTessellation(stored.Get(), -1);
}
