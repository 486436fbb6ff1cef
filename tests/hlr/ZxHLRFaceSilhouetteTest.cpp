/*
 * Checks how ZxHLR sorts the triangles of a face into visible and hidden ones, and how it takes
 * the silhouette from the sides where the two sorts meet. A sphere, a fold of two triangles and a
 * few triangles before a perspective eye serve as input, handed over in the tessellation forms the
 * calls accept. A view is set before triangles are classified, and the view set last is the one in
 * force. Silhouettes come back as float offsets in pairs, which the sphere test divides by 3 to
 * find the mesh points again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "hlr/ZxHLR.h"
#include "ZxOccHiddenLines.h"
#include "hlr/ZxHLREdgeChains.h"
#include "ZxTestMemoryFixture.h"
#include "ZxTestMeshes.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

class FaceSilhouette : public ZxTestMemoryFixture
{
};

// Exposes the triangle classification.
class TestHLR : public ZxHLR
{
public:
  using ZxHLR::ComputeVisibleTriangle;
};

// Corners hold float offsets, not point numbers: point 4 becomes 12, the place of its x in the
// flat array that Floats makes. The two helpers have to keep to the same layout.
ZxSArray<ZxTriangle> Triangles(const ZxTestMesh& mesh)
{
  ZxSArray<ZxTriangle> out;
  for (const auto& t : mesh.triangles)
  {
    ZxTriangle triangle;
    for (int k = 0; k < 3; ++k)
      triangle.corners[k].point = 3 * t[k];
    out.Add(triangle);
  }
  return out;
}

std::vector<float> Floats(const ZxTestMesh& mesh)
{
  std::vector<float> out;
  for (const ZxgVector3d& p : mesh.points)
  {
    out.push_back(float(p.x));
    out.push_back(float(p.y));
    out.push_back(float(p.z));
  }
  return out;
}
} // namespace

TEST_F(FaceSilhouette, SphereOutlineIsOneLoopNearTheRim)
{
  const double r = 2.0;
  const int n = 24;
  // n / 2 = 12 is even, so a ring of points falls on the equator, as the last check after the loop
  // needs.
  const ZxTestMesh mesh = ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), r, n, n / 2);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored = ZxTestMakeStoredTessData(mesh);
  ZxPtr<ZxArrayOfTessData> array = ZxTestMakeArrayOfTessData(mesh);
  // A plain pointer into array, which has to stay alive as long as face is used.
  const auto* face = static_cast<const ZxSolidFaceTessData*>(array->elements[0].Get());
  // The fixed seed makes a run repeatable. Normally distributed components, scaled to length 1,
  // give directions that favour no axis.
  std::mt19937 random(7);
  std::normal_distribution<double> gauss;
  for (int view = 0; view < 12; ++view)
  {
    ZxgVector3d d = view == 0 ? ZxgVector3d(0, 0, 1) : ZxgVector3d(gauss(random), gauss(random), gauss(random));
    // Unit length matters below, where the dot product of p and d is taken as the distance along
    // the view axis.
    d = d * (1.0 / d.Length());
    TestHLR hlr;
    hlr.SetOrthogonalView(d);
    ZxTArray<bool> flags;
    unsigned visible = 0, hidden = 0;
    int status = 0;
    ASSERT_EQ(hlr.ComputeVisibleTriangle(stored->GetCoordinates(), face->triangles, flags, visible, hidden, status), 0);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(visible + hidden, face->triangles.GetCount());
    ZxTArray<int> fromStored, fromFace;
    // The same face is given once as stored data with its record and once as a face object. Both
    // must yield the same offsets in the same order, not just the same set of sides.
    ASSERT_EQ(hlr.ComputeFaceSilhouette(nullptr, stored.Get(), stored->GetSolidFaceTessData(0), fromStored), 0);
    ASSERT_EQ(hlr.ComputeFaceSilhouette(face, nullptr, nullptr, fromFace), 0);
    EXPECT_EQ(std::vector<int>(fromStored.begin(), fromStored.end()),
              std::vector<int>(fromFace.begin(), fromFace.end()));
    ASSERT_GT(fromStored.GetCount(), 0u);
    ZxHLRPairArray pairs;
    for (std::uint32_t i = 0; i + 1 < fromStored.GetCount(); i += 2)
    {
      // Each side is written with its lower offset first, so one side cannot turn up in two
      // directions.
      EXPECT_LT(fromStored[int(i)], fromStored[int(i + 1)]);
      pairs.Add(ZxHLRPair{std::uint32_t(fromStored[int(i)]), std::uint32_t(fromStored[int(i + 1)])});
    }
    ZxSArray<ZxHLRChain> chains;
    ChainPairs(pairs, chains);
    // Joined end to end, the sides must leave no stray piece, and equal ends mean that the loop is
    // closed.
    ASSERT_EQ(chains.GetCount(), 1u) << "view " << view;
    EXPECT_EQ(chains[0].first, chains[0].last);
    for (const int offset : chains[0].indices)
    {
      const ZxgVector3d p = mesh.points[std::size_t(offset / 3)];
      const double along = p.x * d.x + p.y * d.y + p.z * d.z;
      // Pythagoras gives the distance from the view axis. Rounding can push the difference
      // slightly below zero for a point near the axis, hence the max before the root.
      const double fromAxis = std::sqrt(std::max(0.0, p.SquareLength() - along * along));
      // A point that lies an angle a off the rim is r * cos(a) from the axis. One mesh step is 360
      // / 24 = 15 degrees, so the bound is 2 * cos(15 degrees), about 1.932: the outline may stray
      // from the true rim by one step at most.
      EXPECT_GE(fromAxis, r * std::cos(2.0 * kPi / n) - 1e-9) << "view " << view;
      EXPECT_LE(fromAxis, r + 1e-9);
    }
  }
  // Seen along the pole axis, the outline is exactly the equator.
  ZxHLR hlr;
  hlr.SetOrthogonalView(ZxgVector3d(0, 0, -1));
  ZxTArray<int> outline;
  ASSERT_EQ(hlr.ComputeFaceSilhouette(face, nullptr, nullptr, outline), 0);
  // The equator has n = 24 sides with two offsets each, so 48 entries.
  EXPECT_EQ(outline.GetCount(), std::uint32_t(2 * n));
  for (const int offset : outline)
    EXPECT_NEAR(mesh.points[std::size_t(offset / 3)].z, 0.0, 1e-12);
}

TEST_F(FaceSilhouette, StatusTellsFrontBackAndMixedFaces)
{
  // Two triangles folded along the side (0, 0, 0)-(1, 0, 0): one faces +z, one faces +y.
  const double points[] = {0, 0, 0, 1, 0, 0, 0.5, 1, 0, 0.5, 0, 1};
  const std::uint32_t folded[] = {0, 1, 2, 0, 3, 1};
  const ZxTestMesh mesh = ZxTestMeshFromArrays(points, 4, folded, 2);
  const std::vector<float> xyz = Floats(mesh);
  const ZxSArray<ZxTriangle> triangles = Triangles(mesh);
  // The direction points towards the viewer, and a triangle counts as visible when its normal has
  // a dot product of zero or more with it. For (0, -1, 1) the normal +z gives 1 and +y gives -1,
  // hence {true, false}. Status 0 means none visible, 1 all visible and 2 a mixture.
  const struct
  {
    ZxgVector3d direction;
    int status;
    std::vector<bool> flags;
  } cases[] = {
      {ZxgVector3d(0, -1, 1), 2, {true, false}},   // shared side is the silhouette
      {ZxgVector3d(0, 1, 1), 1, {true, true}},     // both face the viewer
      {ZxgVector3d(0, 1, -1), 2, {false, true}},
      {ZxgVector3d(0, -1, -1), 0, {false, false}},
      {ZxgVector3d(1, 0, 0), 1, {true, true}},     // edge-on to both: visible
  };
  for (const auto& c : cases)
  {
    TestHLR hlr;
    hlr.SetOrthogonalView(c.direction);
    ZxTArray<bool> flags;
    // Starting from 9 and 9 shows that the counts are set by the call and not added to.
    unsigned visible = 9, hidden = 9;
    int status = -1;
    ASSERT_EQ(hlr.ComputeVisibleTriangle(xyz.data(), triangles, flags, visible, hidden, status), 0);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(std::vector<bool>(flags.begin(), flags.end()), c.flags);
    EXPECT_EQ(visible + hidden, 2u);
  }
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored = ZxTestMakeStoredTessData(mesh);
  ZxHLR hlr;
  hlr.SetOrthogonalView(ZxgVector3d(0, -1, 1));
  ZxTArray<int> silhouette;
  ASSERT_EQ(hlr.ComputeFaceSilhouette(nullptr, stored.Get(), stored->GetSolidFaceTessData(0), silhouette), 0);
  // Offsets 0 and 3 are points 0 and 1, the ends of the fold. The outer sides belong to one
  // triangle each and are left out, although they bound the visible one.
  EXPECT_EQ(std::vector<int>(silhouette.begin(), silhouette.end()), (std::vector<int>{0, 3}));
  hlr.SetOrthogonalView(ZxgVector3d(0, 1, 1));
  ASSERT_EQ(hlr.ComputeFaceSilhouette(nullptr, stored.Get(), stored->GetSolidFaceTessData(0), silhouette), 0);
  // The array still held {0, 3} from the call before, so a count of 0 also shows that old results
  // are cleared.
  EXPECT_EQ(silhouette.GetCount(), 0u);

  // No triangles: status 0. Neither tessellation, or a record missing: -1.
  TestHLR empty;
  ZxTArray<bool> flags;
  unsigned visible = 1, hidden = 1;
  int status = 5;
  ASSERT_EQ(empty.ComputeVisibleTriangle(xyz.data(), ZxSArray<ZxTriangle>(), flags, visible, hidden, status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(visible + hidden, 0u);
  EXPECT_EQ(hlr.ComputeFaceSilhouette(nullptr, nullptr, nullptr, silhouette), -1);
  EXPECT_EQ(hlr.ComputeFaceSilhouette(nullptr, stored.Get(), nullptr, silhouette), -1);
}

TEST_F(FaceSilhouette, PerspectiveViewsProjectBeforeTheWindingTest)
{
  const ZxMatrix identity;
  const ZxMatrix projection = ZxTestFrustum(1.0, 100.0);
  // Triangles before the eye: one counter-clockwise toward the eye, one clockwise, one edge-on
  // (in the plane x = 0 through the eye), one with a corner behind the eye.
  const double points[] = {-1, -1, -5, 1, -1, -5, 0, 1, -5,   //
                           0, 0, -5, 0, 1, -5, 0, 0, -6,      //
                           -1, -1, -5, 1, -1, -5, 0, 1, 2};
  const std::uint32_t list[] = {0, 1, 2, 0, 2, 1, 3, 4, 5, 6, 7, 8};
  const ZxTestMesh mesh = ZxTestMeshFromArrays(points, 9, list, 4);
  const std::vector<float> xyz = Floats(mesh);
  TestHLR hlr;
  // Taken as a direction, (0, 0, -1) would hide the first triangle and show the second. The flags
  // expected below are the opposite, which proves that the perspective view replaced it.
  hlr.SetOrthogonalView(ZxgVector3d(0, 0, -1));  // the direction is not used in perspective
  hlr.SetPerspectiveView(identity, projection);
  ZxTArray<bool> flags;
  unsigned visible = 0, hidden = 0;
  int status = 0;
  ASSERT_EQ(hlr.ComputeVisibleTriangle(xyz.data(), Triangles(mesh), flags, visible, hidden, status), 0);
  // The edge-on triangle counts as visible, as in the orthogonal case, while a single corner
  // behind the eye is enough to make the last one hidden.
  EXPECT_EQ(std::vector<bool>(flags.begin(), flags.end()), (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(status, 2);

  // A placed eye: the view matrix turns the scene half round about y, so the clockwise triangle
  // now faces the eye. Setting the orthogonal view afterwards uses the direction alone.
  ZxMatrix turn;
  // The matrix maps x to -x and z to -z - 10, so z = -5 gives 5 - 10 = -5. The point (-1, -1, -5)
  // lands on (1, -1, -5), which mirrors the triangle on the screen and reverses its winding.
  turn.m[0] = -1.0;
  turn.m[10] = -1.0;
  turn.m[14] = -10.0;  // the triangles at z = -5 end up at z = -5 before the eye
  hlr.SetPerspectiveView(turn, projection);
  ASSERT_EQ(hlr.ComputeVisibleTriangle(xyz.data(), Triangles(mesh), flags, visible, hidden, status), 0);
  EXPECT_FALSE(flags[0]);
  EXPECT_TRUE(flags[1]);
  hlr.SetOrthogonalView(ZxgVector3d(0, 0, 1));
  ASSERT_EQ(hlr.ComputeVisibleTriangle(xyz.data(), Triangles(mesh), flags, visible, hidden, status), 0);
  EXPECT_TRUE(flags[0]);
  EXPECT_FALSE(flags[1]);
  EXPECT_FALSE(hlr.IsPerspective());

  // Copies keep the view.
  ZxHLR copy(hlr);
  EXPECT_FALSE(copy.IsPerspective());
  EXPECT_EQ(copy.GetDirection().z, 1.0);
  ZxHLR assigned;
  assigned = hlr;
  EXPECT_EQ(assigned.GetDirection().z, 1.0);
}
