/*
 * Tessellates boxes, cylinders, spheres and other exact parts and compares the result with facts
 * worked out independently of the mesher: closed-form volumes, surface evaluation at a point's (u,
 * v), and box limits. The usual path is to build an item, run Tessellate on it, and read the face
 * records, whose triangles hold offsets into one point pool shared by the array. Inspect boils
 * such an array down to volume, closedness and triangle count, matching corners by rounded
 * position rather than by offset. Other tests follow edge identifiers through the loop wires,
 * tessellate a single face, or let the builder attach a mesh and a placement.
 */
#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include <zx/brep/ZxBrepTessellation.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "ZxOccTestModels.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// The offset counts floats, not points: the second point of a pool starts at offset 3. Triangle
// corners and stripe indices already hold such offsets and are passed on unscaled.
const float* Point(const ZxPoolOfPoints& pool, std::uint32_t offset) { return pool.GetPoint(offset); }

// Merged corner key: coordinates rounded to a grid far finer than the mesh.
using Key = std::tuple<long, long, long>;
// Two corners match when they round to the same cell of 1e-4: 0.50004 and 0.49996 both give 5000.
// Position is the key because neighbouring faces may list the same corner at different offsets.
Key KeyOf(const float* p)
{
  return {std::lround(p[0] * 1e4), std::lround(p[1] * 1e4), std::lround(p[2] * 1e4)};
}

// An empty mesh leaves closed true with zero volume, so closed says something only beside a
// positive volume or triangle count.
struct MeshFacts
{
  double volume = 0.0;
  bool closed = true;  // every merged edge used once in each direction
  int triangles = 0;
};

// Volume by the divergence theorem (positive for outward winding) and closedness of the union of
// every face's triangles, corners merged by position.
MeshFacts Inspect(const ZxArrayOfTessData& array)
{
  MeshFacts facts;
  const ZxPoolOfPoints& pool = *array.GetPointPool();
  std::map<std::pair<Key, Key>, int> directed;
  for (const ZxPtr<ZxTessData>& element : array.elements)
  {
    // The cast is unchecked, so the array passed in must hold solid face records.
    const auto& face = static_cast<const ZxSolidFaceTessData&>(*element);
    for (const ZxTriangle& t : face.triangles)
    {
      const float* p[3] = {Point(pool, t.corners[0].point), Point(pool, t.corners[1].point),
                           Point(pool, t.corners[2].point)};
      // Widened to double before multiplying, so that the large terms that cancel in the sum below
      // do not lose digits in float.
      const double a[3] = {p[0][0], p[0][1], p[0][2]}, b[3] = {p[1][0], p[1][1], p[1][2]},
                   c[3] = {p[2][0], p[2][1], p[2][2]};
      // Signed volume of the tetrahedron from the origin to the triangle, a · (b × c) / 6; the
      // corners (1,0,0), (0,1,0), (0,0,1) give 1/6. Over a closed mesh the parts outside the body
      // cancel, so the origin need not lie inside, as with the sphere round (1, 2, 3).
      facts.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) /
                      6.0;
      ++facts.triangles;
      Key k[3] = {KeyOf(p[0]), KeyOf(p[1]), KeyOf(p[2])};
      for (int e = 0; e < 3; ++e)
      {
        // Corners that merge into one key make an edge that is its own reverse; two of them at the
        // same key would count 2 and wrongly report an open mesh.
        if (k[e] != k[(e + 1) % 3])
          ++directed[{k[e], k[(e + 1) % 3]}];
      }
    }
  }
  for (const auto& [edge, count] : directed)
  {
    // Two triangles sharing P and Q must give P→Q once and Q→P once. A gap leaves one direction
    // missing, and a flipped neighbour gives the same direction twice. Using find keeps the map
    // unchanged while it is being walked.
    const auto back = directed.find({edge.second, edge.first});
    if (count != 1 || back == directed.end() || back->second != 1)
      facts.closed = false;
  }
  return facts;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed call is
// therefore recorded but does not stop the test, which is why callers check the array for null.
ZxPtr<ZxArrayOfTessData> Tessellate(ZxBrepModel& model, double chordHeight)
{
  ZxGraphicParameters parameters;
  parameters.chordHeight = chordHeight;
  EXPECT_EQ(model.Tessellate(parameters), 0);
  return parameters.output;
}
} // namespace

TEST(ZxOccMeshTest, TessellationsAreClosedAndOutward)
{
  ZxgAxis2Placement axis;
  ZxPtr<ZxBrepModel> a = OccBoxItem({0, 0, 0}, {2, 2, 2});
  // Overlaps the first box in the unit cube from (1, 1, 1) to (2, 2, 2), which gives the boolean
  // volumes below: 8 + 8 - 1 = 15 fused and 8 - 1 = 7 cut.
  ZxPtr<ZxBrepModel> b = OccBoxItem({1, 1, 1}, {3, 3, 3});
  struct Case
  {
    const char* name;
    ZxPtr<ZxBrepModel> model;
    double volume;
    // Zero means that the volume is not compared, only its sign.
    double tolerance;
  };
  // Flat-faced items meet their volume to rounding, while curved ones lose a thin layer under the
  // chords. For the cylinder that is at most about two thirds of h over the side area 4π, or
  // 0.017, just within its 0.02. Raising h means widening the tolerances too.
  const double h = 0.002;
  Case cases[] = {
      {"box", OccBoxItem({0, 0, 0}, {3, 2, 1}), 6.0, 1e-5},
      {"cylinder", OccCylinderItem(axis, 1.0, 2.0), kPi * 2.0, 0.02},
      {"sphere", OccSphereItem({1, 2, 3}, 1.5), 4.0 / 3.0 * kPi * 1.5 * 1.5 * 1.5, 0.05},
      {"cone", OccConeItem(axis, 2.0, 0.0, 3.0), kPi * 4.0, 0.1},
      {"torus", OccTorusItem(axis, 3.0, 1.0), 2.0 * kPi * kPi * 3.0, 0.2},
      {"fused boxes", OccBooleanItem(*a, *b, ZxOccBooleanOperation::Fuse), 15.0, 1e-5},
      {"cut boxes", OccBooleanItem(*a, *b, ZxOccBooleanOperation::Cut), 7.0, 1e-5},
      {"filleted box", OccFilletedBoxItem({2, 3, 4}, 0.5), 0.0, 0.0},
  };
  for (Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.model.IsNull());
    ZxPtr<ZxArrayOfTessData> array = Tessellate(*c.model, h);
    ASSERT_FALSE(array.IsNull());
    EXPECT_EQ(int(array->elements.GetCount()), c.model->GetFaceCount());
    const MeshFacts facts = Inspect(*array);
    EXPECT_TRUE(facts.closed);
    // A closed mesh wound inward has the same size of volume with a minus sign, so this check is
    // the one that catches wrong winding.
    EXPECT_GT(facts.volume, 0.0);
    if (c.tolerance > 0.0)
    {
      EXPECT_NEAR(facts.volume, c.volume, c.tolerance);
    }
  }
}

TEST(ZxOccMeshTest, FaceRecordsFollowTheFaceOrderOfTheFaceMap)
{
  ZxPtr<ZxBrepModel> model = OccFilletedBoxItem({2, 3, 4}, 0.5);
  ASSERT_FALSE(model.IsNull());
  ZxPtr<ZxArrayOfTessData> array = Tessellate(*model, 0.01);
  ASSERT_FALSE(array.IsNull());
  const ZxPoolOfPoints& pool = *array->GetPointPool();
  // Built without a placement, so its faces stay in the model's own coordinates and can be
  // compared with the mesh points directly.
  ZxFaceMap map(model.Get(), nullptr, 1e-6, nullptr);
  ZxSArray<ZxPtr<ZxFace>> faces;
  ZxTArray<signed char> orientations;
  // The orientation codes come in the model's face order but are read below with the face map's
  // index, so the two orders have to agree.
  ASSERT_EQ(model->GetFaces(faces, &orientations), 0);
  ASSERT_EQ(int(array->elements.GetCount()), map.NumberOfFaces());
  for (int k = 0; k < map.NumberOfFaces(); ++k)
  {
    SCOPED_TRACE(k);
    const auto& element = static_cast<const ZxBrepFaceTessData&>(*array->elements[k]);
    // Must hold before the fields that only a B-rep face record has, such as faceIndex, are read.
    ASSERT_TRUE(element.IsKindOf(ZxTypeId_BrepFaceTessData));
    ZxPtr<ZxFace> face;
    ASSERT_EQ(map.GetFace(k, face), 0);
    EXPECT_EQ(element.faceIndex, k);
    EXPECT_EQ(element.faceReference, face->GetReference());
    const ZxgSurface* surface = face->GetSurface();
    ASSERT_NE(surface, nullptr);
    // Without this, a face with no triangles would pass the loop below unchecked.
    ASSERT_GT(element.triangles.GetCount(), 0u);
    // Every point lies where the face's surface puts its (u, v), and every triangle turns the
    // way the face's outward normal does (the surface normal, flipped by orientation code 1).
    for (const ZxTriangle& t : element.triangles)
    {
      double centre[3] = {0, 0, 0};
      const float* p[3];
      for (int c = 0; c < 3; ++c)
      {
        p[c] = pool.GetPoint(t.corners[c].point);
        double uv[2];
        ASSERT_EQ(element.GetPointParameters(t.corners[c].point, uv[0], uv[1]), 0);
        ZxgVector3d s;
        ASSERT_EQ(surface->EvaluatePoint(uv, s), 0);
        EXPECT_NEAR(s.x, p[c][0], 1e-5);
        EXPECT_NEAR(s.y, p[c][1], 1e-5);
        EXPECT_NEAR(s.z, p[c][2], 1e-5);
        for (int i = 0; i < 3; ++i)
          centre[i] += p[c][i] / 3.0;
      }
      const double e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const double e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
      // The cross product points to the side from which the corners run anticlockwise: (0,0,0),
      // (1,0,0), (0,1,0) give (0,0,1). Only its direction matters here, so it is not normalized.
      const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
      double uv[2];
      ASSERT_EQ(element.GetPointParameters(t.corners[0].point, uv[0], uv[1]), 0);
      ZxgVector3d normal;
      // Where the surface yields no normal there is no direction to compare; the triangle's
      // positions have been checked by then.
      if (surface->GetNormal(uv, 5e-9, 0, normal) != 0)
        continue;
      const double sense = orientations[k] == ZxFaceOrientation_Reversed ? -1.0 : 1.0;
      // The normal is taken at the first corner, not across the triangle, so the test asks only
      // for an angle under 90 degrees.
      EXPECT_GT(sense * (n[0] * normal.x + n[1] * normal.y + n[2] * normal.z), 0.0);
    }
  }
}

TEST(ZxOccMeshTest, LoopWiresShareEdgeIdentifiers)
{
  ZxgAxis2Placement axis;
  ZxPtr<ZxBrepModel> model = OccCylinderItem(axis, 1.0, 2.0);
  ZxPtr<ZxArrayOfTessData> array = Tessellate(*model, 0.01);
  ASSERT_FALSE(array.IsNull());
  const ZxPoolOfPoints& pool = *array->GetPointPool();
  // Edge id -> stripes' point chains (as merged keys).
  std::map<int, std::vector<std::vector<Key>>> byEdge;
  for (const ZxPtr<ZxTessData>& e : array->elements)
  {
    const auto& element = static_cast<const ZxBrepFaceTessData&>(*e);
    ZxSArray<ZxPtr<ZxArrayOfStripes>> wires;
    ASSERT_EQ(element.GetWires(wires), 0);
    // Even the side has a single loop, as the seam joins its two circles: four stripes there and
    // one in each cap make six, two for each of the three edges.
    EXPECT_EQ(wires.GetCount(), 1u);
    for (const ZxPtr<ZxArrayOfStripes>& loop : wires)
    {
      for (const ZxPtr<ZxStripe>& stripe : loop->stripes)
      {
        ASSERT_GE(stripe->edgeId, 0);
        EXPECT_EQ(stripe->parameters.GetCount(), 2 * stripe->indices.GetCount());
        std::vector<Key> chain;
        // Keys are stored instead of offsets so that chains from different faces can be compared.
        for (std::uint32_t offset : stripe->indices)
          chain.push_back(KeyOf(pool.GetPoint(offset)));
        byEdge[stripe->edgeId].push_back(chain);
      }
    }
  }
  // Three edges: two circles (one stripe in a cap, one in the side) and the seam (twice in the side).
  EXPECT_EQ(byEdge.size(), 3u);
  for (auto& [id, chains] : byEdge)
  {
    SCOPED_TRACE(id);
    ASSERT_EQ(chains.size(), 2u);
    // The two uses run over the same points in opposite directions.
    std::vector<Key> reversed(chains[1].rbegin(), chains[1].rend());
    // Exact equality, so both faces must split the edge at the same points. This works for the
    // circles too, since both uses start and end at the same vertex: P0 P1 P2 P0 reverses to P0 P2
    // P1 P0.
    EXPECT_EQ(chains[0], reversed);
  }
}

TEST(ZxOccMeshTest, ChordHeightIsHonouredAndWrittenBack)
{
  ZxPtr<ZxBrepModel> sphere = OccSphereItem({0, 0, 0}, 1.0);
  ZxGraphicParameters coarse, fine, automatic;
  coarse.chordHeight = 0.05;
  fine.chordHeight = 0.001;
  ASSERT_EQ(sphere->Tessellate(coarse), 0);
  const int coarseCount = Inspect(*coarse.output).triangles;
  ASSERT_EQ(sphere->Tessellate(fine), 0);
  const int fineCount = Inspect(*fine.output).triangles;
  EXPECT_GT(fineCount, coarseCount);
  // A height given by the caller has to come back unchanged, hence the exact comparison.
  EXPECT_EQ(fine.chordHeight, 0.001);
  // Every mesh point lies on the sphere; every triangle centre within the chord height of it.
  for (const ZxPtr<ZxTessData>& e : coarse.output->elements)
  {
    for (const ZxTriangle& t : static_cast<const ZxSolidFaceTessData&>(*e).triangles)
    {
      double c[3] = {0, 0, 0};
      for (const ZxVertexRef& corner : t.corners)
      {
        const float* p = coarse.output->GetPointPool()->GetPoint(corner.point);
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0, 1e-6);
        for (int i = 0; i < 3; ++i)
          c[i] += p[i] / 3.0;
      }
      // The centre of a flat triangle sinks below the sphere: with corners 0.3 from the centre it
      // sinks 1 - sqrt(1 - 0.09) = 0.046, inside the limit of 0.0505. The factor 1.01 leaves one
      // percent of slack.
      EXPECT_LT(1.0 - std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), 0.05 * 1.01);
    }
  }
  // Without a chord height: the box diagonal over 600, written back.
  ASSERT_EQ(sphere->Tessellate(automatic), 0);
  // The unit sphere's box is 2 by 2 by 2, so its diagonal is sqrt(12) = 3.464 and the height
  // 0.00577.
  EXPECT_NEAR(automatic.chordHeight, std::sqrt(12.0) / 600.0, 1e-9);
}

TEST(ZxOccMeshTest, BuildersAttachTheTessellation)
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {1, 2, 3}, options);
  ASSERT_FALSE(box.IsNull());
  // Starts at 0 so that the -1 expected below can only come from the call.
  int face = 0;
  ZxPtr<ZxAnyTessData> attached = box->GetTessellation(&face);
  ASSERT_FALSE(attached.IsNull());
  EXPECT_EQ(face, -1);
  EXPECT_EQ(int(attached->GetSolidFaceCount()), box->GetFaceCount());
  ZxgBoundingBox bounds;
  ASSERT_EQ(attached->ComputeBox(bounds, nullptr), 0);
  EXPECT_NEAR(bounds.max.z, 3.0, 1e-6);
}

TEST(ZxOccMeshTest, OneFaceTessellatesAloneWithoutTouchingTheModel)
{
  ZxgAxis2Placement axis;
  ZxPtr<ZxBrepModel> model = OccCylinderItem(axis, 1.0, 2.0);
  ZxPtr<ZxArrayOfTessData> before = Tessellate(*model, 0.05);
  const int beforeCount = Inspect(*before).triangles;
  ZxPtr<ZxFace> side;
  for (int k = 0; k < model->GetFaceCount(); ++k)
  {
    ZxPtr<ZxFace> f;
    ASSERT_EQ(model->GetFace(k, f), 0);
    // Picked by surface kind, so the test does not depend on the order of the faces; a cylinder
    // has just one such face.
    if (f->GetSurface()->IsKindOf(ZxTypeId_CylinderSurface))
      side = f;
  }
  ASSERT_FALSE(side.IsNull());
  ZxGraphicParameters refine;
  // A hundred times finer than the model's 0.05, so a refined side leaking into the model would
  // show in the final triangle count.
  refine.chordHeight = 0.0005;
  refine.int1 |= 0x15;
  refine.int1 |= 0x08;
  ASSERT_EQ(side->Tessellate(refine), 0);
  ASSERT_EQ(refine.output->elements.GetCount(), 1u);
  const auto& element = static_cast<const ZxBrepFaceTessData&>(*refine.output->elements[0]);
  EXPECT_EQ(element.faceReference, side->GetReference());
  EXPECT_GT(element.triangles.GetCount(), 0u);
  // Its wires name the model's edges.
  ZxSArray<ZxPtr<ZxArrayOfStripes>> wires;
  ASSERT_EQ(element.GetWires(wires), 0);
  ASSERT_EQ(wires.GetCount(), 1u);
  for (const ZxPtr<ZxStripe>& stripe : wires[0]->stripes)
    EXPECT_GE(stripe->edgeId, 0);
  // The model's own tessellation is as it was.
  ZxPtr<ZxArrayOfTessData> after = Tessellate(*model, 0.05);
  EXPECT_EQ(Inspect(*after).triangles, beforeCount);
}

TEST(ZxOccMeshTest, BuildersPlaceTheirItems)
{
  ZxgAxis2Placement frame;
  // Only the origin moves and the axes keep their defaults, so the placement is a plain shift by
  // 10 along z.
  frame.location = {0, 0, 10};
  ZxOccItemOptions options;
  options.placement = new ZxCartesianTransformation3d(frame);
  options.chordHeight = 0.01;
  ZxPtr<ZxBrepModel> box = OccBoxItem({0, 0, 0}, {1, 1, 1}, options);
  ASSERT_FALSE(box.IsNull());
  ZxPtr<ZxTransformation3d> placement = box->GetMatrix();
  ASSERT_FALSE(placement.IsNull());
  // The item keeps its own coordinates; the face map of the item under its placement moves them.
  ZxgBoundingBox own;
  ASSERT_EQ(box->ComputeBox(own, 0), 0);
  EXPECT_NEAR(own.max.z, 1.0, 1e-9);
  ZxFaceMap map(box.Get(), placement.Get(), 1e-6, nullptr);
  // Has to start out empty: a box already holding the origin would end with min.z at 0 instead of
  // 10.
  ZxgBoundingBox placed;
  for (int k = 0; k < map.NumberOfFaces(); ++k)
  {
    ZxPtr<ZxFace> face;
    ASSERT_EQ(map.GetFace(k, face), 0);
    ZxgBoundingBox b;
    ASSERT_EQ(face->ComputeBox(b, 0), 0);
    placed.AddBox(b);
  }
  EXPECT_NEAR(placed.min.z, 10.0, 1e-9);
  EXPECT_NEAR(placed.max.z, 11.0, 1e-9);
}
