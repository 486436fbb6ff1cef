// Face tessellations rebuilt in parameter space with extra wires as constraints.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include <zx/brep/ZxBrepTessellation.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxPoolOfPoints.h>

#include "ZxOccFaceModels.h"
#include "ZxOccTestModels.h"

namespace
{
// Builds a wire known only by its parameters. The zero indices are fillers that name no particular
// point, but there must be one for each (u, v) pair, because the number of points in a stripe is
// read from indices.
ZxPtr<ZxStripe> Wire(std::initializer_list<std::pair<float, float>> uvs)
{
  ZxPtr<ZxStripe> s(new ZxStripe());
  for (const auto& [u, v] : uvs)
  {
    s->indices.Add(0);
    s->parameters.Add(u);
    s->parameters.Add(v);
  }
  return s;
}

// The box of the face's parameters.
void ParameterBox(const ZxBrepFaceTessData& face, double& u0, double& u1, double& v0, double& v1)
{
  // Starts inside out so that the first pair sets all four limits. A face without parameters
  // leaves it that way, with u0 above u1.
  u0 = v0 = 1e300;
  u1 = v1 = -1e300;
  // Written as i + 1 < count because the count is unsigned: count - 1 would wrap round for an
  // empty array.
  for (unsigned i = 0; i + 1 < face.uv.GetCount(); i += 2)
  {
    u0 = std::fmin(u0, face.uv[int(i)]);
    u1 = std::fmax(u1, face.uv[int(i)]);
    v0 = std::fmin(v0, face.uv[int(i + 1)]);
    v1 = std::fmax(v1, face.uv[int(i + 1)]);
  }
}

// The area of each region, in the face's points.
std::map<std::int64_t, double> Areas(const ZxBrepFaceTessData& face, const ZxTArray<std::int64_t>& regions)
{
  // Needs one region entry for each triangle, in the same order. A region's sum starts at zero
  // when its number first turns up.
  std::map<std::int64_t, double> areas;
  for (unsigned i = 0; i < face.triangles.GetCount(); ++i)
  {
    const float* p[3];
    for (int c = 0; c < 3; ++c)
      p[c] = face.pool->GetPoint(face.triangles[int(i)].corners[c].point);
    const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    // Half the length of the cross product, without a sign. Overlapping triangles therefore add to
    // the total instead of cancelling, and the caller's check of the total notices them.
    areas[regions[int(i)]] += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  }
  return areas;
}
} // namespace

TEST(OccTriangulateFromWires, ConstraintsSplitASquareIntoRegions)
{
  const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ZxSArray<ZxPtr<ZxBrepModel>> faces;
  ASSERT_EQ(OccOneFaceModels(*box, faces), 0);
  const struct
  {
    const char* name;
    int wires;
    // A wire right across the face makes two regions and two crossing wires make four. One that
    // ends inside makes no second region, as the triangles on its two sides stay connected round
    // its end.
    std::size_t regions;
  } cases[] = {{"across", 1, 2}, {"crossing", 2, 4}, {"ending inside", 3, 1}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZxGraphicParameters parameters(500.0, 20.0, 5);
    // Tessellated afresh for each case, because the extra wires stay with the record and its
    // triangles are rebuilt by the call below.
    ASSERT_EQ(faces[0]->Tessellate(parameters), 0);
    auto& face = static_cast<ZxBrepFaceTessData&>(*parameters.output->elements[0]);
    double u0, u1, v0, v1;
    ParameterBox(face, u0, u1, v0, v1);
    // The wires sit at a quarter of u and half of v, so the expected areas are 0.25 and 0.75 for
    // one wire, and 0.125 and 0.375, twice each, for two.
    const float um = float(u0 + 0.25 * (u1 - u0)), vm = float(0.5 * (v0 + v1));
    // These ends lie 0.1 outside the face, so the wires have to be cut at its border; the total
    // area below must still be 1.
    const float below = float(v0 - 0.1), above = float(v1 + 0.1), left = float(u0 - 0.1), right = float(u1 + 0.1);
    if (c.wires == 1 || c.wires == 2)
      face.extraWires.Add(Wire({{um, below}, {um, above}}));
    if (c.wires == 2)
      face.extraWires.Add(Wire({{left, vm}, {right, vm}}));
    if (c.wires == 3)
      face.extraWires.Add(Wire({{um, below}, {um, vm}}));
    ZxTArray<ZxUVPair> uvs;
    ZxTArray<std::int64_t> regions;
    bool withRegions = false;
    ASSERT_EQ(face.TriangulateFromWires(faces[0]->GetSurface(), 0, 0, uvs, &withRegions, &regions), 0);
    ASSERT_EQ(regions.GetCount(), face.triangles.GetCount());
    const std::map<std::int64_t, double> areas = Areas(face, regions);
    EXPECT_EQ(areas.size(), c.regions);
    double total = 0.0;
    for (const auto& [r, a] : areas)
      total += a;
    EXPECT_NEAR(total, 1.0, 1e-6);
    if (c.wires == 1)
    {
      // With the total known to be 1, finding 0.25 for the smaller region fixes the other at 0.75.
      EXPECT_NEAR(std::fmin(areas.begin()->second, areas.rbegin()->second), 0.25, 1e-6);
    }
    if (c.wires == 2)
    {
      // Four regions of these two sizes add up to 1 only with two of each, so together with the
      // total this settles the whole split.
      for (const auto& [r, a] : areas)
        EXPECT_TRUE(std::fabs(a - 0.125) < 1e-6 || std::fabs(a - 0.375) < 1e-6) << a;
    }
    EXPECT_EQ(uvs.GetCount(), face.pool->GetPointCount());
    // No triangle edge crosses a wire: their ends lie strictly on both sides of each other.
    auto side = [](const double* a, const double* b, const double* c) {
      const double d = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
      // Points within 1e-12 of the line count as on it and give 0. The products below are then not
      // negative, so an edge that runs along a wire or merely touches it is no crossing.
      return d > 1e-12 ? 1 : (d < -1e-12 ? -1 : 0);
    };
    for (const ZxPtr<ZxStripe>& wire : face.extraWires)
      for (unsigned k = 0; k + 1 < wire->indices.GetCount(); ++k)
      {
        const double w0[2] = {wire->parameters[int(2 * k)], wire->parameters[int(2 * k + 1)]};
        const double w1[2] = {wire->parameters[int(2 * k + 2)], wire->parameters[int(2 * k + 3)]};
        for (const ZxTriangle& t : face.triangles)
          for (int e = 0; e < 3; ++e)
          {
            // Corners hold float offsets and uvs has one entry per point, hence the division by 3.
            const ZxUVPair& p = uvs[int(t.corners[e].point / 3)];
            const ZxUVPair& q = uvs[int(t.corners[(e + 1) % 3].point / 3)];
            const double a[2] = {p.u, p.v}, b[2] = {q.u, q.v};
            // Both conditions are needed: the first alone would also report an edge that crosses
            // the wire's line beyond its ends.
            const bool crosses = side(w0, w1, a) * side(w0, w1, b) < 0 && side(a, b, w0) * side(a, b, w1) < 0;
            EXPECT_FALSE(crosses) << "edge (" << a[0] << ", " << a[1] << ") - (" << b[0] << ", " << b[1] << ")";
          }
      }
  }
}

TEST(OccTriangulateFromWires, PointsAppendedForTheWiresBecomeTheFacesOwn)
{
  // The caller appends the points its wire names to the pool (coordinates only, as a point
  // hasher does) before the triangulation: they keep their offsets, take the wire's parameters,
  // and the face's parameters and the pool's normals stay one per point.
  const ZxPtr<ZxBrepModel> box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 3, 1));
  ZxSArray<ZxPtr<ZxBrepModel>> faces;
  ASSERT_EQ(OccOneFaceModels(*box, faces), 0);
  for (const ZxPtr<ZxBrepModel>& model : faces)
  {
    ZxGraphicParameters parameters(500.0, 20.0, 5);
    ASSERT_EQ(model->Tessellate(parameters), 0);
    auto& face = static_cast<ZxBrepFaceTessData&>(*parameters.output->elements[0]);
    const ZxgSurface* surface = model->GetSurface();
    double u0, u1, v0, v1;
    // Taken before any point is appended, so it describes the face's own border.
    ParameterBox(face, u0, u1, v0, v1);
    // A wire across the face from one side to the opposite one, named by appended points.
    const double ends[2][2] = {{u0 + 0.3 * (u1 - u0), v0}, {u0 + 0.6 * (u1 - u0), v1}};
    ZxPtr<ZxStripe> wire(new ZxStripe());
    ZxTArray<float>& xyz = face.pool->GetCoordinatesForWriting();
    for (const auto& e : ends)
    {
      ZxgVector3d p;
      ASSERT_EQ(surface->EvaluatePoint(e, p), 0);
      // The offset is read before the coordinates go in: in a pool of 4 points the first appended
      // point gets 12 and the second 15.
      wire->indices.Add(xyz.GetCount());
      xyz.Add(float(p.x));
      xyz.Add(float(p.y));
      xyz.Add(float(p.z));
      wire->parameters.Add(float(e[0]));
      wire->parameters.Add(float(e[1]));
    }
    face.extraWires.Add(wire);
    ZxTArray<ZxUVPair> uvs;
    ZxTArray<std::int64_t> regions;
    bool withRegions = false;
    ASSERT_EQ(face.TriangulateFromWires(surface, 0, 0, uvs, &withRegions, &regions), 0);
    const auto& pool = static_cast<const ZxNormalizedPoolOfPoints&>(*face.pool);
    // Both arrays hold three floats per point. Only coordinates were appended above, so the call
    // itself has to supply the missing normals.
    EXPECT_EQ(pool.GetNormals().GetCount(), pool.GetCoordinates().GetCount());
    EXPECT_EQ(face.uv.GetCount(), 2 * face.pointCount);
    // The face's range has to stretch to the end of the pool, which is where the appended points
    // lie.
    EXPECT_EQ(face.firstPoint + face.pointCount, pool.GetPointCount());
    ASSERT_EQ(uvs.GetCount(), pool.GetPointCount());
    // Every corner lies where its parameters put it on the surface, the wire's points included.
    bool namedUsed[2] = {false, false};
    for (const ZxTriangle& t : face.triangles)
      for (const ZxVertexRef& c : t.corners)
      {
        const ZxUVPair& uv = uvs[int(c.point / 3)];
        const double at[2] = {uv.u, uv.v};
        ZxgVector3d p;
        ASSERT_EQ(surface->EvaluatePoint(at, p), 0);
        const float* q = pool.GetPoint(c.point);
        EXPECT_NEAR(p.x, q[0], 1e-5);
        EXPECT_NEAR(p.y, q[1], 1e-5);
        EXPECT_NEAR(p.z, q[2], 1e-5);
        // Compares offsets, not positions: a mesh that used fresh points at the same places would
        // leave the flags false.
        for (int k = 0; k < 2; ++k)
          namedUsed[k] = namedUsed[k] || c.point == wire->indices[k];
      }
    EXPECT_TRUE(namedUsed[0] && namedUsed[1]);
    // The wire runs from side to side: two regions.
    EXPECT_EQ(Areas(face, regions).size(), 2u);
  }
}
