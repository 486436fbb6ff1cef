// Face silhouettes beside the modelling kernel's polyhedral outline of the same triangulation.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "hlr/ZxHLR.h"
#include "ZxOccHiddenLines.h"
#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"

namespace
{
// Our silhouette of every face of mesh for view, as drawing-plane segments.
std::vector<ZxOccSegment2D> OurSilhouettes(const ZxTestMesh& mesh, const ZxOccView& view)
{
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored = ZxTestMakeStoredTessData(mesh);
  ZxHLR hlr;
  hlr.SetOrthogonalView(view.zAxis);
  std::vector<ZxOccSegment2D> segments;
  for (std::uint32_t f = 0; f < stored->GetSolidFaceCount(); ++f)
  {
    // Each entry is an offset into the flat x, y, z coordinate list, so dividing by 3 gives the
    // point's index: the pair 9, 12 is the segment from point 3 to point 4. This relies on the
    // stored data keeping the points in the mesh's own order.
    ZxTArray<int> pairs;
    EXPECT_EQ(hlr.ComputeFaceSilhouette(nullptr, stored.Get(), stored->GetSolidFaceTessData(int(f)), pairs), 0);
    // Entries are taken two at a time, and the bound keeps the read of i + 1 inside the array.
    for (std::uint32_t i = 0; i + 1 < pairs.GetCount(); i += 2)
    {
      const auto a = view.Project(mesh.points[std::size_t(pairs[int(i)] / 3)]);
      const auto b = view.Project(mesh.points[std::size_t(pairs[int(i + 1)] / 3)]);
      segments.push_back({a[0], a[1], b[0], b[1]});
    }
  }
  return segments;
}

// One mesh side: the largest over the triangles of their shortest side (long thin triangles
// along a cylinder's axis count by their width).
double MeshSide(const ZxTestMesh& mesh)
{
  double side = 0.0;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
  {
    const auto c = mesh.Corners(t);
    // A start value above any real side, so the first side replaces it. A triangle with sides 0.1,
    // 3 and 3 counts as 0.1.
    double shortest = 1e300;
    for (int k = 0; k < 3; ++k)
      shortest = std::fmin(shortest, (c[std::size_t(k)] - c[std::size_t((k + 1) % 3)]).Length());
    side = std::fmax(side, shortest);
  }
  return side;
}

} // namespace

TEST(ZxHLRSilhouetteReference, OutlinesOfCurvedSolidsAgreeWithinOneMeshSide)
{
  ZxgAxis2Placement axis;
  const struct
  {
    const char* name;
    ZxPtr<ZxBrepModel> model;
    double chordHeight;
  } cases[] = {
      {"sphere", OccSphereItem({0, 0, 0}, 2.0), 0.01},
      {"torus", OccTorusItem(axis, 3.0, 1.0), 0.01},
      {"cylinder", OccCylinderItem(axis, 1.0, 3.0), 0.005},
  };
  std::mt19937 random(11);
  std::normal_distribution<double> gauss;
  for (const auto& c : cases)
  {
    ASSERT_FALSE(c.model.IsNull());
    const ZxTestMesh mesh = ZxOccTriangulationMesh(*c.model, c.chordHeight);
    // The bound follows the mesh instead of being fixed, so it shrinks and grows with the chord
    // height of the case.
    const double tolerance = MeshSide(mesh);
    for (int v = 0; v < 4; ++v)
    {
      // Three independent normal components give a direction with no preferred axis once scaled to
      // length 1.
      ZxgVector3d d(gauss(random), gauss(random), gauss(random));
      d = d * (1.0 / d.Length());
      const ZxOccView view(d);
      const std::vector<ZxOccSegment2D> ours = OurSilhouettes(mesh, view);
      // Our silhouettes are taken face by face with no hiding applied, so the reference has to
      // include its hidden outlines too.
      const std::vector<ZxOccSegment2D> reference =
          ZxOccPolyHiddenLines(*c.model, c.chordHeight, view, ZxOccOutlineVisible | ZxOccOutlineHidden);
      ASSERT_FALSE(ours.empty()) << c.name;
      ASSERT_FALSE(reference.empty()) << c.name;
      // Both ways are needed: this one catches segments of ours away from the reference, the next
      // one reference segments that ours lack.
      EXPECT_LT(ZxFarthestFromSegments(ours, reference), tolerance) << c.name << " view " << v;
      EXPECT_LT(ZxFarthestFromSegments(reference, ours), tolerance) << c.name << " view " << v;
    }
  }
}
