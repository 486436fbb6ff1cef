/*
 * Runs the hidden-line calculation from end to end on small models and checks the drawn 2D
 * polylines against lengths, counts and tags worked out from the geometry. A map is given its view
 * by Initialise, then its sources, then Calculate, and only after that is it read through
 * ZxTestDraw; a second Initialise empties it for reuse. Where no simple length is known, two
 * drawings are reduced by Canonical to sorted integer segments and compared with each other. Tests
 * that pass a tessellation with its own solid flag or placement go through SourceMap, while the
 * others use the public map calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ZxHLRTestSupport.h"
#include "ZxOccHiddenLines.h"
#include "ZxOccTestModels.h"
#include "ZxTestMemoryFixture.h"
#include "ZxTestMeshes.h"
#include "ZxTestWires.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

class VisibleLines : public ZxTestMemoryFixture
{
};

// Makes AddS callable, so a test can hand over a bare tessellation and choose the solid flag and
// the placement matrix itself, without building a model item.
class SourceMap : public ZxTestHLRMap
{
public:
  using ZxHLRMap::AddS;
};

// Measures each polyline as a whole, so an edge drawn in two pieces counts twice and a bent
// polyline counts once. The comparison is strict; a small positive limit leaves out edges that are
// seen end-on and shrink to a point.
std::size_t CountLongerThan(const ZxTestDrawing& drawing, double length)
{
  std::size_t count = 0;
  for (const auto& line : drawing.lines)
  {
    double l = 0.0;
    for (std::size_t k = 1; k < line.size(); ++k)
      l += (line[k] - line[k - 1]).Length();
    count += l > length ? 1 : 0;
  }
  return count;
}

// Segments as sortable tuples, ends ordered, rounded.
std::vector<std::array<long, 4>> Canonical(const ZxTestDrawing& drawing, double sx = 1.0, double sy = 1.0)
{
  std::vector<std::array<long, 4>> out;
  for (const auto& s : drawing.Segments())
  {
    // Coordinates become whole millionths, so 0.5 turns into 500000 and results that differ only
    // by rounding noise normally compare equal. The factors sx and sy are applied here, before the
    // ends are ordered, because a mirror can change which end comes first.
    std::array<long, 4> a = {std::lround(sx * s[0].x * 1e6), std::lround(sy * s[0].y * 1e6),
                             std::lround(sx * s[1].x * 1e6), std::lround(sy * s[1].y * 1e6)};
    // The smaller end goes first, so a segment drawn from (1, 0) to (0, 0) equals the same one
    // drawn the other way.
    if (std::make_pair(a[2], a[3]) < std::make_pair(a[0], a[1]))
      a = {a[2], a[3], a[0], a[1]};
    // A segment whose ends round to the same point has no visible extent and is dropped; otherwise
    // one drawing could differ from another by a mere dot.
    if (a[0] != a[2] || a[1] != a[3])
      out.push_back(a);
  }
  // Sorting removes the influence of the order in which the map emits its lines. Duplicates stay,
  // so a segment drawn twice still makes a difference.
  std::sort(out.begin(), out.end());
  return out;
}
} // namespace

TEST_F(VisibleLines, CubeSeenAlongItsDiagonalAndAlongAnAxis)
{
  const double a = 2.0;
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  ZxPtr<ZxBrepModel> cube = OccBoxItem({0, 0, 0}, {a, a, a}, options);
  {
    ZxHLRMap map;
    map.Initialise(ZxOccViewMatrixFor({1, 1, 1}), ZxMatrix(), 1.0, 1.0);
    ASSERT_EQ(map.AddRepItemS(cube.Get(), ZxTArray<int>()), 0);
    ASSERT_EQ(map.Calculate(), 0);
    const ZxTestDrawing drawing = ZxTestDraw(map);
    ASSERT_EQ(drawing.status, 0);
    EXPECT_EQ(CountLongerThan(drawing, 1e-9), 9u);  // the outline and the three at the near corner
    // Seen along the diagonal, every cube edge is shortened by sqrt(2/3): 2 becomes about 1.633,
    // and nine edges give about 14.697. The three edges at the far corner must add nothing.
    EXPECT_NEAR(drawing.Length(), 9 * a * std::sqrt(2.0 / 3.0), 1e-9);
    // Nothing of the hidden corner (a, 0, 0) ... the far corner (0, 0, 0) projects to the
    // centre, where the near corner's edges meet; no drawn point lies strictly inside the
    // hexagon's three far triangles away from those edges.
  }
  {
    ZxHLRMap map;
    map.Initialise(ZxOccViewMatrixFor({0, 0, 1}), ZxMatrix(), 1.0, 1.0);
    ASSERT_EQ(map.AddRepItemS(cube.Get(), ZxTArray<int>()), 0);
    ASSERT_EQ(map.Calculate(), 0);
    const ZxTestDrawing drawing = ZxTestDraw(map);
    // Along the axis the four edges parallel to the view shrink to points, and the near and far
    // squares coincide. Only one square may be drawn, with a length of 4 * 2 = 8.
    EXPECT_EQ(CountLongerThan(drawing, 1e-9), 4u);
    EXPECT_NEAR(drawing.Length(), 4 * a, 1e-9);
  }
}

TEST_F(VisibleLines, SegmentBehindAPlateShowsOutsideItOnly)
{
  // A square plate (one face, not a solid) in z = 0 and a segment at z = -1 crossing behind it;
  // a second segment in front is drawn whole.
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> plate = ZxTestMakeStoredTessData(ZxTestPlaneGridMesh(2, 2, 0.5, 0.5));
  // The plate covers [0, 1] in x and y, so this wire from x = -1 to 2 at y = 0.3 passes behind it
  // between x = 0 and x = 1.
  ZxPtr<ZxStoredWTessData> behind = ZxTestMakeWireTessData({{-1, 0.3, -1}, {2, 0.3, -1}});
  ZxPtr<ZxStoredWTessData> before = ZxTestMakeWireTessData({{-1, 0.6, 1}, {2, 0.6, 1}});
  ZxPtr<ZxPolyBrepModel> item = new ZxPolyBrepModel();
  item->SetTessellation(plate.Get());
  ZxHLRMap map;
  map.Initialise(ZxMatrix(), ZxMatrix(), 1.0, 1.0);
  ZxTArray<int> tags;
  tags.Add(5);
  ASSERT_EQ(map.AddRepItemS(item.Get(), tags), 0);
  ASSERT_EQ(map.AddPolylineW(behind.Get(), nullptr, 7), 0);
  ASSERT_EQ(map.AddPolylineW(before.Get(), nullptr, 8), 0);
  ASSERT_EQ(map.Calculate(), 0);
  const ZxTestDrawing drawing = ZxTestDraw(map);
  std::vector<std::pair<double, double>> pieces7, pieces8;
  double plateLength = 0.0;
  for (std::size_t k = 0; k < drawing.lines.size(); ++k)
  {
    const auto& line = drawing.lines[k];
    // Drawn points lie in the drawing plane, so their depth must be exactly zero even for the
    // wires at z = -1 and z = 1.
    for (const ZxgVector3d& p : line)
      EXPECT_EQ(p.z, 0.0);
    if (drawing.tags[k] == 7)
      pieces7.emplace_back(line.front().x, line.back().x);
    else if (drawing.tags[k] == 8)
      pieces8.emplace_back(line.front().x, line.back().x);
    else
    {
      EXPECT_EQ(drawing.tags[k], 5);
      for (std::size_t i = 1; i < line.size(); ++i)
        plateLength += (line[i] - line[i - 1]).Length();
    }
  }
  // The hidden middle splits the wire into -1 to 0 and 1 to 2. The checks below also rely on the
  // pieces coming in the order of the wire and running in its direction.
  ASSERT_EQ(pieces7.size(), 2u);
  EXPECT_NEAR(pieces7[0].first, -1.0, 1e-12);
  EXPECT_NEAR(pieces7[0].second, 0.0, 1e-12);
  EXPECT_NEAR(pieces7[1].first, 1.0, 1e-12);
  EXPECT_NEAR(pieces7[1].second, 2.0, 1e-12);
  ASSERT_EQ(pieces8.size(), 1u);
  EXPECT_NEAR(pieces8[0].first, -1.0, 1e-12);
  EXPECT_NEAR(pieces8[0].second, 2.0, 1e-12);
  // The plate's boundary, except where the segment in front covers it... it is a line: nothing
  // is covered; the whole perimeter is drawn.
  EXPECT_NEAR(plateLength, 4.0, 1e-12);
}

TEST_F(VisibleLines, SphereSeenAlongItsPoleAxisDrawsTheEquator)
{
  const double r = 1.5;
  const int n = 16;
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> sphere = ZxTestMakeStoredTessData(ZxTestUvSphereMesh({0, 0, 0}, r, n, n / 2));
  for (bool solid : {true, false})
  {
    SourceMap map;
    map.Initialise(ZxMatrix(), ZxMatrix(), 1.0, 1.0);
    ASSERT_EQ(map.AddS(sphere.Get(), solid, -1, nullptr, ZxTArray<int>()), 0);
    ASSERT_EQ(map.Calculate(), 0);
    // Front part and, for an open source, the back part.
    EXPECT_EQ(map.Faces().size(), solid ? 1u : 2u);
    const ZxTestDrawing drawing = ZxTestDraw(map);
    // The equator is a polygon of 16 chords, each 2 * 1.5 * sin(pi / 16), about 0.585, which makes
    // about 9.364 in all. The same length is expected for the open sphere, so the silhouette
    // shared by its front and back parts must be drawn only once.
    EXPECT_NEAR(drawing.Length(), 2 * n * r * std::sin(kPi / n), 1e-6);  // float coordinates
    for (const auto& s : drawing.Segments())
      for (const ZxgVector3d& p : s)
        EXPECT_NEAR(std::hypot(p.x, p.y), r, 1e-6);
  }
}

TEST_F(VisibleLines, SheetSeenFromBehindKeepsItsBoundary)
{
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> sheet = ZxTestMakeStoredTessData(ZxTestPlaneGridMesh(3, 2, 1.0, 1.0));
  SourceMap map;
  map.Initialise(ZxOccViewMatrixFor({0.2, 0.1, -1}), ZxMatrix(), 1.0, 1.0);
  ASSERT_EQ(map.AddS(sheet.Get(), false, -1, nullptr, ZxTArray<int>()), 0);
  ASSERT_EQ(map.Calculate(), 0);
  ASSERT_EQ(map.Faces().size(), 1u);
  // Facing 0 marks a part turned away from the viewer. The sheet has no part facing the viewer, so
  // it must remain one face and still draw its outline.
  EXPECT_EQ(map.Faces()[0]->GetFacing(), 0);
  const ZxTestDrawing drawing = ZxTestDraw(map);
  // The expected perimeter comes from projecting the corners directly with the same unit
  // direction, independently of the map.
  const ZxOccView frame(ZxgVector3d(0.2, 0.1, -1) * (1.0 / ZxgVector3d(0.2, 0.1, -1).Length()));
  double expected = 0.0;
  // The first corner is repeated at the end so that the pair k, k + 1 also covers the closing
  // side.
  const ZxgVector3d corners[] = {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}, {0, 0, 0}};
  for (int k = 0; k < 4; ++k)
  {
    const auto p = frame.Project(corners[k]), q = frame.Project(corners[k + 1]);
    expected += std::hypot(q[0] - p[0], q[1] - p[1]);
  }
  EXPECT_NEAR(drawing.Length(), expected, 1e-9);
}

TEST_F(VisibleLines, MirrorsDrawWhatTheMirroredModelDraws)
{
  // A solid box mesh placed by a point reflection (determinant -1) beside the reflected mesh
  // itself, wound outward again.
  const ZxTestMesh box = ZxTestBoxMesh({1, 2, 3}, {2, 4, 4});
  ZxTestMesh reflected = box;
  for (ZxgVector3d& p : reflected.points)
    p = -p;
  // Negating all three coordinates reverses the winding of every triangle; swapping two corners
  // turns the triangles outward again, as a solid source needs.
  for (auto& t : reflected.triangles)
    std::swap(t[1], t[2]);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> original = ZxTestMakeStoredTessData(box);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> mirrored = ZxTestMakeStoredTessData(reflected);
  ZxMatrix reflection;
  // Entries 0, 5 and 10 are the diagonal, so the matrix maps (x, y, z) to (-x, -y, -z), the same
  // reflection as applied to the points above.
  for (int i : {0, 5, 10})
    reflection.m[i] = -1.0;
  const ZxMatrix view = ZxOccViewMatrixFor({0.3, -0.4, 0.8});
  SourceMap placed, direct;
  placed.Initialise(view, ZxMatrix(), 1.0, 1.0);
  direct.Initialise(view, ZxMatrix(), 1.0, 1.0);
  ASSERT_EQ(placed.AddS(original.Get(), true, -1, &reflection, ZxTArray<int>()), 0);
  ASSERT_EQ(direct.AddS(mirrored.Get(), true, -1, nullptr, ZxTArray<int>()), 0);
  ASSERT_EQ(placed.Calculate(), 0);
  ASSERT_EQ(direct.Calculate(), 0);
  const ZxTestDrawing a = ZxTestDraw(placed), b = ZxTestDraw(direct);
  // Without this, two empty drawings would pass the comparison that follows.
  EXPECT_GT(a.Length(), 0.0);
  EXPECT_EQ(Canonical(a), Canonical(b));

  // A mirroring view matrix, and a perspective with sy < 0: the same lines, mirrored.
  ZxMatrix mirrorView = view;
  for (int row = 0; row < 4; ++row)
    mirrorView.m[4 * row + 1] = -mirrorView.m[4 * row + 1];  // y' = -y
  SourceMap mirroredView;
  mirroredView.Initialise(mirrorView, ZxMatrix(), 1.0, 1.0);
  ASSERT_EQ(mirroredView.AddS(original.Get(), true, -1, nullptr, ZxTArray<int>()), 0);
  ASSERT_EQ(mirroredView.Calculate(), 0);
  SourceMap plain;
  plain.Initialise(view, ZxMatrix(), 1.0, 1.0);
  ASSERT_EQ(plain.AddS(original.Get(), true, -1, nullptr, ZxTArray<int>()), 0);
  ASSERT_EQ(plain.Calculate(), 0);
  // Scaling y by -1 undoes the mirror, so both lists must match segment for segment.
  EXPECT_EQ(Canonical(ZxTestDraw(mirroredView), 1.0, -1.0), Canonical(ZxTestDraw(plain)));

  ZxMatrix eye = view;
  eye.m[14] -= 20.0;  // the box 20 units before the eye
  for (double sy : {1.0, -1.0})
  {
    SourceMap perspective;
    perspective.Initialise(eye, ZxTestFrustum(1.0, 100.0), 2.0, 2.0 * sy);
    ASSERT_EQ(perspective.AddS(original.Get(), true, -1, nullptr, ZxTArray<int>()), 0);
    ASSERT_EQ(perspective.Calculate(), 0);
    // Static, so the drawing made in the first pass with sy = 1 is still there for the second pass
    // with sy = -1; the order of the loop values matters.
    static std::vector<std::array<long, 4>> upright;
    if (sy > 0)
    {
      upright = Canonical(ZxTestDraw(perspective));
      EXPECT_FALSE(upright.empty());
    }
    else
    {
      EXPECT_EQ(Canonical(ZxTestDraw(perspective), 1.0, -1.0), upright);
    }
  }
}

TEST_F(VisibleLines, PointsBehindTheEyeFailThePhase)
{
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> box = ZxTestMakeStoredTessData(ZxTestBoxMesh({-1, -1, -1}, {1, 1, 1}));
  ZxPtr<ZxStoredWTessData> wire = ZxTestMakeWireTessData({{0, 0, -5}, {0, 0, 5}});
  ZxMatrix eye;
  eye.m[14] = -3.0;  // the box 3 units before the eye
  {
    SourceMap map;
    map.Initialise(eye, ZxTestFrustum(0.5, 100.0), 1.0, 1.0);
    ASSERT_EQ(map.AddS(box.Get(), true, -1, nullptr, ZxTArray<int>()), 0);
    EXPECT_EQ(map.Calculate(), 0);
    // A wire reaching behind the eye cannot be projected.
    map.Initialise(eye, ZxTestFrustum(0.5, 100.0), 1.0, 1.0);
    // The second Initialise has removed the box, so the wire alone decides the result. Shifted by
    // -3, it runs from z = -8 to z = 2, past the eye at z = 0.
    ASSERT_EQ(map.AddPolylineW(wire.Get(), nullptr, 0), 0);
    EXPECT_EQ(map.Calculate(), -1);
  }
  {
    SourceMap map;
    // The box now spans z = -0.5 to 1.5, with corners on both sides of the eye, and Calculate must
    // report failure.
    eye.m[14] = 0.5;  // the eye inside the box
    map.Initialise(eye, ZxTestFrustum(0.5, 100.0), 1.0, 1.0);
    ASSERT_EQ(map.AddS(box.Get(), true, -1, nullptr, ZxTArray<int>()), 0);
    EXPECT_EQ(map.Calculate(), -1);
  }
}

TEST_F(VisibleLines, FreeCurvesAloneAreDrawnWholeWithTheirTags)
{
  ZxPtr<ZxStoredWTessData> a = ZxTestMakeWireTessData({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  ZxPtr<ZxStoredWTessData> b = ZxTestMakeWireTessData({{0, 1, 5}, {1, 0, -5}});
  ZxHLRMap map;
  map.Initialise(ZxOccViewMatrixFor({0, 0, 1}), ZxMatrix(), 1.0, 1.0);
  ASSERT_EQ(map.AddPolylineW(a.Get(), nullptr, 11), 0);
  ASSERT_EQ(map.AddPolylineW(b.Get(), nullptr, 12), 0);
  ASSERT_EQ(map.Calculate(), 0);
  EXPECT_EQ(map.GetMapElements(), nullptr);
  // Drawing twice shows that reading the lines does not use up the result: ZxTestDraw releases the
  // polylines it receives, and the map must be able to supply them again.
  for (int twice = 0; twice < 2; ++twice)
  {
    const ZxTestDrawing drawing = ZxTestDraw(map);
    EXPECT_EQ(drawing.tags, (std::vector<int>{11, 12}));
    ASSERT_EQ(drawing.lines.size(), 2u);
    EXPECT_EQ(drawing.lines[0].size(), 3u);
    // The first wire gives 1 + 1. The second loses its depth from 5 to -5 and keeps only the
    // diagonal of a unit square, sqrt(2).
    EXPECT_NEAR(drawing.Length(), 2.0 + std::sqrt(2.0), 1e-12);
  }
}

TEST_F(VisibleLines, SolidAndOpenSourcesSplitAndDestroyedInAnyOrder)
{
  // Spheres, solid and open, overlapping in view, with a wire through them; the maps are cleaned
  // by a second Initialise, by their destructor, and with the elements deleted back to front.
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> sphere = ZxTestMakeStoredTessData(ZxTestUvSphereMesh({0, 0, 0}, 1.0, 24, 12));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> cylinder = ZxTestMakeStoredTessData(ZxTestCylinderMesh(0.5, 3.0, 20));
  ZxPtr<ZxStoredWTessData> wire = ZxTestMakeWireTessData({{-3, 0.2, 0.1}, {3, 0.2, 0.1}});
  ZxMatrix shift;
  shift.m[12] = 0.7;
  for (int order = 0; order < 3; ++order)
  {
    auto map = std::make_unique<SourceMap>();
    map->Initialise(ZxOccViewMatrixFor({0.4, 0.7, 0.6}), ZxMatrix(), 1.0, 1.0);
    ASSERT_EQ(map->AddS(sphere.Get(), true, -1, nullptr, ZxTArray<int>()), 0);
    ASSERT_EQ(map->AddS(sphere.Get(), false, -1, &shift, ZxTArray<int>()), 0);
    // The cylinder is an open source only in the second round, so the destructor is also tried on
    // a map holding its back part.
    ASSERT_EQ(map->AddS(cylinder.Get(), order != 1, -1, nullptr, ZxTArray<int>()), 0);
    ASSERT_EQ(map->AddPolylineW(wire.Get(), nullptr, 3), 0);
    ASSERT_EQ(map->Calculate(), 0);
    EXPECT_GT(ZxTestDraw(*map).Length(), 0.0);
    if (order == 0)
    {
      map->Initialise(ZxMatrix(), ZxMatrix(), 1.0, 1.0);
      EXPECT_TRUE(map->Elements().GetCount() == 0);
    }
    else if (order == 2)
    {
      auto& elements = const_cast<ZxTArray<ZxHLRElement*>&>(map->Elements());
      // Counting down with an unsigned index: the test compares before decrementing, so the body
      // sees count - 1 down to 0 and an empty list is skipped.
      for (std::uint32_t i = elements.GetCount(); i-- > 0;)
      {
        delete elements[int(i)];
        // Clearing the entry keeps the map's destructor, which runs at the end of this round, from
        // meeting a pointer that is already deleted.
        elements[int(i)] = nullptr;
      }
    }
  }
}
