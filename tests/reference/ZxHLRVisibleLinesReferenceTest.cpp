// Visible lines of exact models beside the modelling kernel's polyhedral hidden lines on the same
// triangulation, and every decided piece beside a brute-force oracle that casts its middle at
// every hider triangle.
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "tests/hlr/ZxHLRTestSupport.h"
#include "ZxOccHiddenLines.h"
#include "ZxOccTestModels.h"

namespace
{
// Used for the models' own tessellation and again for the reference, so that both sides work on
// equally fine triangles.
constexpr double kChord = 0.01;

struct Scene
{
  const char* name;
  std::vector<ZxPtr<ZxBrepModel>> models;
};

std::vector<Scene> Scenes()
{
  ZxOccItemOptions options;
  options.chordHeight = kChord;
  ZxgAxis2Placement axis;
  std::vector<Scene> scenes;
  scenes.push_back({"two boxes", {OccBoxItem({0, 0, 0}, {1, 1, 1}, options),
                                  OccBoxItem({0.4, 0.3, 1.6}, {1.8, 1.5, 2.4}, options),
                                  OccBoxItem({-1.5, 0.2, 0.1}, {-0.5, 2.0, 0.8}, options)}});
  scenes.push_back({"cylinder and box", {OccCylinderItem(axis, 1.0, 2.0, options),
                                         OccBoxItem({1.5, -0.5, 0.2}, {2.5, 0.5, 1.2}, options)}});
  // The notch reaches past the block in y and at the high x and z ends, so none of its faces
  // coincides with a block face. What stays is the slab below z = 1 and the column with x below 1.
  ZxPtr<ZxBrepModel> block = OccBoxItem({0, 0, 0}, {3, 2, 2});
  ZxPtr<ZxBrepModel> notch = OccBoxItem({1, -1, 1}, {4, 3, 3});
  scenes.push_back({"L-block", {OccBooleanItem(*block, *notch, ZxOccBooleanOperation::Cut, options)}});
  scenes.push_back({"filleted box", {OccFilletedBoxItem({2, 1.5, 1}, 0.3, options)}});
  return scenes;
}

// Unit vectors, repeatable for a given seed. Samples shorter than 0.1 are drawn again, which keeps
// the division by the length well away from zero, so the loop may take more than count draws.
std::vector<ZxgVector3d> Directions(int count, unsigned seed)
{
  std::mt19937 random(seed);
  std::normal_distribution<double> gauss;
  std::vector<ZxgVector3d> out;
  while (int(out.size()) < count)
  {
    ZxgVector3d d(gauss(random), gauss(random), gauss(random));
    if (d.Length() < 0.1)
      continue;
    out.push_back(d * (1.0 / d.Length()));
  }
  return out;
}

// Keeps only x and y of each drawn segment, since the comparison takes place in the drawing plane.
std::vector<ZxOccSegment2D> ToSegments(const ZxTestDrawing& drawing)
{
  std::vector<ZxOccSegment2D> out;
  for (const auto& s : drawing.Segments())
    out.push_back({s[0].x, s[0].y, s[1].x, s[1].y});
  return out;
}

// Oracle: for every decided piece of every curve, whether a triangle of a face other than the
// curve's own lies in front of the piece's middle. Pieces whose middle lies too near a triangle's
// side in the drawing plane, or too near its plane in depth, are passed over.
struct OracleCount
{
  // The pieces counted in wrong are also in checked, while ambiguous and undecided pieces are in
  // neither.
  int checked = 0, ambiguous = 0, wrong = 0, undecided = 0;
};

// Gathers the triangles of all faces in view coordinates first, then tests each decided piece
// against every one of them. No spatial sorting is used, so the answer does not depend on the
// search structures of the map, at the cost of pieces times triangles.
OracleCount CheckWithOracle(const ZxTestHLRMap& map)
{
  struct Triangle
  {
    ZxgVector3d p[3];
    const ZxHLRFace* face;
  };
  std::vector<Triangle> triangles;
  for (ZxHLRFace* face : map.Faces())
  {
    // A face spreads its triangles over a general list and four quadrant lists. All five must be
    // read, or a hider could be missed.
    std::vector<const ZxTStructArray<ZxHLRTriangle>*> lists = {&face->GetTriangles()};
    for (int q = 0; q < 4; ++q)
      lists.push_back(&face->GetQuadrant(q));
    for (const auto* list : lists)
      for (const ZxHLRTriangle& t : *list)
      {
        Triangle made{{}, face};
        for (int k = 0; k < 3; ++k)
        {
          // The triangle's p[k] is already an offset into the flat coordinates, so it is added
          // without multiplying by 3.
          const float* f = face->GetSourceTess()->GetCoordinates() + t.p[k];
          double q[3] = {f[0], f[1], f[2]};
          // The item's own placement, where there is one, comes before the view transformation.
          // Both work on doubles widened from the stored floats.
          if (face->GetSourceMatrix() != nullptr)
            TransformPoint(face->GetSourceMatrix(), q, q, true);
          map.GetView().TransformPoint(q, made.p[k].AsArray());
        }
        triangles.push_back(made);
      }
  }
  OracleCount count;
  ZxTArray<ZxHLRCurve*> curves;
  const_cast<ZxTestHLRMap&>(map).GetAllCurves(curves);
  for (ZxHLRCurve* curve : curves)
  {
    const ZxHLRSegmentList* segments = curve->GetSegments();
    if (segments == nullptr)
      continue;
    for (std::uint32_t s = 0; s < segments->GetCount(); ++s)
    {
      const ZxHLRSegment& segment = (*segments)[int(s)];
      if (segment.visibility == ZxHLRUndecided)
      {
        ++count.undecided;
        continue;
      }
      ZxgVector3d m;
      // The middle stands for the whole piece, because a piece carries a single visibility from
      // start to end.
      curve->PointAtParameter(0.5 * (segment.start + segment.end), m);
      // The cast is made only after the kind check. For other curves edge stays null, and no face
      // is left out below.
      const ZxHLREdge* edge = curve->IsKindOf(104) ? static_cast<const ZxHLREdge*>(curve) : nullptr;
      bool hidden = false, unsure = false;
      for (const Triangle& t : triangles)
      {
        if (edge != nullptr && (t.face == edge->GetFirstFace() || t.face == edge->GetSecondFace()))
          continue;
        // Barycentric coordinates of m in the triangle's drawing-plane image.
        const double x0 = t.p[0].x, y0 = t.p[0].y;
        const double ax = t.p[1].x - x0, ay = t.p[1].y - y0, bx = t.p[2].x - x0, by = t.p[2].y - y0;
        // Twice the signed area of the projected triangle. With corners (0,0), (2,0), (0,2) and m
        // at (0.5,0.5), det is 4, u and v are 0.25 and w is 0.5.
        const double det = ax * by - ay * bx;
        // A triangle seen edge-on covers no area in the drawing and would lead to a division by
        // almost zero.
        if (std::fabs(det) < 1e-14)
          continue;
        const double u = ((m.x - x0) * by - (m.y - y0) * bx) / det;
        const double v = (ax * (m.y - y0) - ay * (m.x - x0)) / det;
        const double w = 1.0 - u - v;
        const double inside = std::fmin(u, std::fmin(v, w));
        // Turns the unitless barycentric value into a rough length, so the limits of 1e-7 mean
        // about the same for large and small triangles. In the example above it is 2, which makes
        // inside * scale 0.5.
        const double scale = std::sqrt(std::fabs(det));
        if (inside * scale < -1e-7)
          continue;
        // The triangle's depth straight over m, interpolated with the same weights. A larger z is
        // nearer to the viewer.
        const double z = t.p[0].z + u * (t.p[1].z - t.p[0].z) + v * (t.p[2].z - t.p[0].z);
        if (inside * scale < 1e-7 || std::fabs(z - m.z) < 2e-3)
        {
          // A borderline triangle raises doubt only if it could be in front. With m.z = 1, one
          // touched near its side at z = 1.5 does, one at z = 0.9 does not.
          unsure = unsure || z > m.z - 2e-3;
          continue;
        }
        if (z > m.z)
          hidden = true;
      }
      // One clear hider settles the piece whatever the borderline triangles say, so doubt matters
      // only when no such hider was found.
      if (!hidden && unsure)
      {
        ++count.ambiguous;
        continue;
      }
      ++count.checked;
      // Counts disagreement in both directions: pieces wrongly shown and pieces wrongly hidden.
      if (hidden != (segment.visibility == ZxHLRHidden))
        ++count.wrong;
    }
  }
  return count;
}
} // namespace

TEST(ZxHLRVisibleLinesReference, OrthogonalViewsBesideThePolyhedralHiddenLines)
{
  for (const Scene& scene : Scenes())
  {
    std::vector<const ZxBrepModel*> models;
    for (const auto& m : scene.models)
    {
      ASSERT_FALSE(m.IsNull()) << scene.name;
      // Borrowed pointers: scene.models keeps the models alive while the reference and the maps
      // use them.
      models.push_back(m.Get());
    }
    const ZxOccPolyReference reference(models, std::vector<const ZxMatrix*>(models.size(), nullptr), kChord);
    for (const ZxgVector3d& d : Directions(3, 5))
    {
      const ZxOccView view(d);
      // Each view gets a fresh map, which must be initialised, then given its models, then
      // calculated before anything is drawn or checked.
      ZxTestHLRMap map;
      map.Initialise(view.matrix, ZxMatrix(), 1.0, 1.0);
      for (const ZxBrepModel* model : models)
        ASSERT_EQ(map.AddRepItemS(model, ZxTArray<int>()), 0);
      ASSERT_EQ(map.Calculate(), 0);
      const std::vector<ZxOccSegment2D> ours = ToSegments(ZxTestDraw(map));
      const std::vector<ZxOccSegment2D> visible =
          reference.Lines(view, ZxOccSharpVisible | ZxOccSmoothVisible | ZxOccOutlineVisible);
      // Only sharp edges are required to appear in ours. The reference's smooth and outline lines
      // serve just as places where our lines may lie.
      const std::vector<ZxOccSegment2D> sharp = reference.Lines(view, ZxOccSharpVisible);
      ASSERT_FALSE(ours.empty());
      // Our visible lines lie on its visible lines; its visible sharp edges on ours.
      const double eps = 0.02;  // curved faces: their outline runs on mesh sides
      EXPECT_LT(ZxFarthestFromSegments(ours, visible), eps) << scene.name;
      EXPECT_LT(ZxFarthestFromSegments(sharp, ours), eps) << scene.name;
      const OracleCount oracle = CheckWithOracle(map);
      EXPECT_EQ(oracle.wrong, 0) << scene.name;
      // Without this, a run in which every piece was passed over would count as agreement.
      EXPECT_GT(oracle.checked, 0);
    }
  }
}

TEST(ZxHLRVisibleLinesReference, PerspectiveViewsBesideTheOracle)
{
  for (const Scene& scene : Scenes())
  {
    for (const ZxgVector3d& d : Directions(3, 9))
    {
      ZxOccView frame(d);
      ZxMatrix view = frame.matrix;
      view.m[14] -= 8.0;  // the eye 8 units away along the direction
      // Both signs of the last scale are run. The oracle accepts either winding of the projected
      // triangles, since the sign of det cancels in u and v and the limits use its absolute value.
      for (double sy : {1.0, -1.0})
      {
        ZxTestHLRMap map;
        map.Initialise(view, ZxTestFrustum(1.0, 100.0), 3.0, 3.0 * sy);
        for (const auto& model : scene.models)
          ASSERT_EQ(map.AddRepItemS(model.Get(), ZxTArray<int>()), 0);
        ASSERT_EQ(map.Calculate(), 0) << scene.name;
        // The polyhedral reference is not used for these views, so the drawing only has to be
        // non-empty and the oracle judges the visibility.
        EXPECT_GT(ZxTestDraw(map).Length(), 0.0);
        const OracleCount oracle = CheckWithOracle(map);
        EXPECT_EQ(oracle.wrong, 0) << scene.name << " sy " << sy;
        EXPECT_GT(oracle.checked, 0);
      }
    }
  }
}
