#include <gtest/gtest.h>

#include <cmath>

#include "ZxHLRTestSupport.h"
#include "ZxTestMemoryFixture.h"
#include "ZxTestMeshes.h"
#include "ZxTestWires.h"

namespace
{
class HLRPieces : public ZxTestMemoryFixture
{
};

struct Piece
{
  double start, end;
  int byte;
  bool operator==(const Piece& o) const { return start == o.start && end == o.end && byte == o.byte; }
};

std::vector<Piece> Read(const ZxHLRSegmentList& list)
{
  std::vector<Piece> out;
  for (std::uint32_t i = 0; i < list.GetCount(); ++i)
    out.push_back({list[int(i)].start, list[int(i)].end, list[int(i)].visibility});
  return out;
}

ZxHLRSegmentList Make(const std::vector<Piece>& pieces)
{
  ZxHLRSegmentList list;
  for (const Piece& p : pieces)
    list.Add(ZxHLRSegment{p.start, p.end, std::uint8_t(p.byte)});
  return list;
}

ZxTArray<double> Parameters(std::initializer_list<double> values)
{
  ZxTArray<double> out;
  for (double v : values)
    out.Add(v);
  return out;
}

// A free curve through points, projected by the identity view.
struct Projected
{
  explicit Projected(const std::vector<ZxgVector3d>& points) : wire(ZxTestMakeWireTessData(points))
  {
    curve = std::make_unique<ZxHLRFreeCurve>(wire.Get(), false, nullptr, 0);
    EXPECT_EQ(curve->ComputePseudo2D(wire.Get(), nullptr, ZxHLRView()), 0);
  }
  ZxPtr<ZxStoredWTessData> wire;
  std::unique_ptr<ZxHLRFreeCurve> curve;
};

class SourceMap : public ZxTestHLRMap
{
public:
  using ZxHLRMap::AddS;
  using ZxHLRMap::ComputeElementsPseudo2D;
};
} // namespace

TEST_F(HLRPieces, SegmentListsSplitApplyAndMerge)
{
  // SplitAt: inside, at an end, within the parameter tolerance of an end, on a decided segment.
  ZxHLRSegmentList list = Make({{0, 4, 2}});
  list.SplitAt(1.5);
  list.SplitAt(1.5 + 1e-15);
  list.SplitAt(4.0);
  list.SplitAt(0.0);
  EXPECT_EQ(Read(list), (std::vector<Piece>{{0, 1.5, 2}, {1.5, 4, 2}}));
  list[0].visibility = 1;
  list.SplitAt(1.0);  // decided: not cut
  EXPECT_EQ(list.GetCount(), 2u);

  // Undecided pieces between sorted parameters, over mixed bytes.
  ZxHLRSegmentList mixed = Make({{0, 1, 1}, {1, 2, 2}, {2, 4, 2}});
  ZxTStructArray<ZxHLRSegment> pieces;
  mixed.MakeUndecidedPieces(Parameters({0.5, 1.5, 3.0}), pieces);
  std::vector<Piece> made;
  for (const ZxHLRSegment& s : pieces)
    made.push_back({s.start, s.end, s.visibility});
  EXPECT_EQ(made, (std::vector<Piece>{{0.5, 1.5, 2}, {1.5, 3, 2}, {3, 4, 2}}));

  // Applying: an undecided segment takes the piece's byte; a disagreeing one becomes undecided.
  ZxHLRSegmentList applied = Make({{0, 2, 2}, {2, 4, 1}});
  applied.ApplyPiece(ZxHLRSegment{1.0, 3.0, 0});
  EXPECT_EQ(Read(applied), (std::vector<Piece>{{0, 1, 2}, {1, 2, 0}, {2, 4, 2}}));
  EXPECT_FALSE(applied.IsAllClassified());
  applied.ApplyPiece(ZxHLRSegment{0.0, 1.0, 2});  // undecided pieces change nothing
  EXPECT_EQ(applied.GetCount(), 3u);
  ZxHLRSegmentList whole = Make({{0, 4, 2}});
  whole.ApplyPiece(ZxHLRSegment{0.0, 4.0, 1});
  EXPECT_FALSE(whole.IsAllClassified());  // a change clears the mark
  whole.ApplyPiece(ZxHLRSegment{0.0, 4.0, 1});
  EXPECT_TRUE(whole.IsAllClassified());   // nothing changed, nothing undecided

  // Merging neighbours of equal byte.
  ZxHLRSegmentList merge = Make({{0, 1, 1}, {1, 2, 1}, {2, 3, 0}, {3, 4, 1}, {4, 5, 1}});
  merge.MergeEqual();
  EXPECT_EQ(Read(merge), (std::vector<Piece>{{0, 2, 1}, {2, 3, 0}, {3, 5, 1}}));

  // Parameters equal within (max + 1) 1e-12 are one.
  EXPECT_EQ(CompareHLRParameters(3.0, 3.0 + 1e-12), 0);
  EXPECT_EQ(CompareHLRParameters(3.0, 3.0 + 1e-11), -1);
  ZxTArray<double> unique;
  EXPECT_EQ(ZxHLRCurve::AddUniqueParameter(unique, 2.0), 0);
  EXPECT_EQ(ZxHLRCurve::AddUniqueParameter(unique, 2.0 + 1e-14), -1);
  EXPECT_EQ(ZxHLRCurve::AddUniqueParameter(unique, 2.5), 1);
}

TEST_F(HLRPieces, SegmentCrossingsInTheDrawingPlane)
{
  const struct
  {
    ZxgVector3d p0, d0, p1, d1;
    int kind;
    double s0, s1;
  } cases[] = {
      {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {0, 2, 0}, 1, 0.5, 0},     // crossing
      {{0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {0, 2, 0}, 0, 0, 0},       // lines cross beyond the end
      {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 0, 0}, 0, 0, 0},        // parallel, apart
      {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {2, 0, 0}, 2, 0.5, 1.0},    // overlap on one line
      {{0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {1, 0, 0}, 1, 0.0, 0},     // touching end to end
      {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {1, 0, 0}, 1, 1.0, 0},
      {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 0, 0}, 0, 0, 0},
  };
  for (const auto& c : cases)
  {
    int kind = -1;
    double s[2] = {-7, -7};
    EXPECT_EQ(IntersectSegments2D(c.p0, c.d0, c.p1, c.d1, kind, s), c.kind);
    EXPECT_EQ(kind, c.kind);
    if (kind >= 1)
    {
      EXPECT_DOUBLE_EQ(s[0], c.s0);
    }
    if (kind == 2)
    {
      EXPECT_DOUBLE_EQ(s[1], c.s1);
    }
  }
  double t = 0.0;
  EXPECT_EQ(ZxHLRCurve::LineParameter2D({0, 0, 0}, {0, 0, 5}, {1, 1, 1}, t), -1);
  EXPECT_EQ(ZxHLRCurve::LineParameter2D({1, 0, 0}, {2, 0, 0}, {2, 3, 0}, t), 0);
  EXPECT_EQ(t, 0.5);

  // Curves: the one behind receives the crossing; equal depth gives it to both; a degenerate
  // segment is ignored; collinear overlaps give both ends, each decided by its own depth.
  const struct
  {
    std::vector<ZxgVector3d> a, b;
    std::vector<double> onA, onB;
  } curves[] = {
      {{{0, 0, 0}, {2, 0, 0}}, {{1, -1, 1}, {1, 1, 1}}, {0.5}, {}},       // b in front
      {{{0, 0, 1}, {2, 0, 1}}, {{1, -1, 0}, {1, 1, 0}}, {}, {0.5}},       // a in front
      {{{0, 0, 0}, {2, 0, 0}}, {{1, -1, 0}, {1, 1, 0}}, {0.5}, {0.5}},    // equal depth
      {{{0, 0, 0}, {2, 0, 0}}, {{1, -1, 0}, {1, -1, 5}, {1, 1, 5}}, {0.5}, {}},  // after a point seen end-on
      {{{0, 0, 0}, {4, 0, 0}}, {{1, 0, -1}, {3, 0, 1}}, {0.75}, {0.0}},   // overlap: ends at 1 and 3
  };
  for (const auto& c : curves)
  {
    Projected a(c.a), b(c.b);
    ZxTArray<double> onA, onB;
    ASSERT_EQ(ZxHLRCurve::IntersectCurves2D(a.curve.get(), onA, b.curve.get(), onB), 0);
    EXPECT_EQ(std::vector<double>(onA.begin(), onA.end()), c.onA);
    EXPECT_EQ(std::vector<double>(onB.begin(), onB.end()), c.onB);
  }
  // Boxes apart in x or y: nothing, even when they meet in z.
  Projected left({{0, 0, 0}, {1, 1, 0}}), right({{2, 0, 0}, {3, 1, 0}});
  ZxTArray<double> onA, onB;
  ASSERT_EQ(ZxHLRCurve::IntersectCurves2D(left.curve.get(), onA, right.curve.get(), onB), 0);
  EXPECT_EQ(onA.GetCount() + onB.GetCount(), 0u);
  EXPECT_EQ(CompareBoxes2D(*left.curve->GetBox(), *right.curve->GetBox()), 0);
}

TEST_F(HLRPieces, HidingByOneFace)
{
  // A square plate of two triangles at z = 0 over [0, 2]^2; its box diagonal is 2 sqrt 2, so the
  // tolerance of lying on it is 0.001.
  const double points[] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
  const std::uint32_t corners[] = {0, 1, 2, 0, 2, 3};
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> plate =
      ZxTestMakeStoredTessData(ZxTestMeshFromArrays(points, 4, corners, 2));
  SourceMap map;
  map.Initialise(ZxMatrix(), ZxMatrix(), 1.0, 1.0);
  ASSERT_EQ(map.AddS(plate.Get(), false, -1, nullptr, ZxTArray<int>()), 0);
  ZxHLRFace* face = map.Faces()[0];
  ZxHLRElement* none = nullptr;
  ASSERT_EQ(face->SplitAtSilhouette(&map, none), 0);
  ASSERT_EQ(map.ComputeElementsPseudo2D(), 0);
  const struct
  {
    ZxgVector3d point;
    int code;
  } cases[] = {
      {{0.5, 1.5, -1}, 2},        // below the plate
      {{0.5, 1.5, -0.0005}, 4},   // on it, within the tolerance
      {{0.5, 1.5, -0.002}, 2},    // just below, beyond the tolerance
      {{0.5, 1.5, 1}, 4},         // in front of it
      {{2, 2, -1}, 2},            // exactly below a corner
      {{1, 1, -1}, 2},            // below the shared side
      {{2, 1, -1}, 2},            // below a boundary side
      {{3, 1, -1}, 4},            // beside it
  };
  for (const auto& c : cases)
  {
    std::uint8_t code = 0;
    EXPECT_EQ(face->IsPointHidden(c.point, code), 0);
    EXPECT_EQ(code, c.code) << c.point.x << " " << c.point.y << " " << c.point.z;
  }
  // An edge is never hidden by its own face; a free curve below the plate is.
  ZxTArray<ZxHLRElement*> faces;
  faces.Add(face);
  std::uint8_t byte = 9;
  ZxHLREdge* own = face->GetBoundaryEdges()[0];
  EXPECT_EQ(own->IsVisibleAgainst(faces, ZxgVector3d(1, 0, -0.5), byte), 0);
  EXPECT_EQ(byte, ZxHLRVisible);
  Projected below({{1, 1, -1}, {1, 1.5, -1}});
  EXPECT_EQ(below.curve->IsVisibleAgainst(faces, ZxgVector3d(1, 1.2, -1), byte), 0);
  EXPECT_EQ(byte, ZxHLRHidden);
  EXPECT_EQ(below.curve->IsVisibleAgainst(ZxTArray<ZxHLRElement*>(), ZxgVector3d(1, 1.2, -1), byte), 0);
  EXPECT_EQ(byte, ZxHLRVisible);
  EXPECT_EQ(below.curve->ClassifyWithMap(nullptr), -1);
}

TEST_F(HLRPieces, QuadrantListsOfLargeFaces)
{
  // 19 triangles never get lists; a grid of 8 x 8 cells (128 triangles) gets them.
  ZxTestMesh small = ZxTestPlaneGridMesh(5, 2, 1.0, 1.0);
  small.triangles.pop_back();
  small.faces.pop_back();
  ASSERT_EQ(small.triangles.size(), 19u);
  const ZxTestMesh large = ZxTestPlaneGridMesh(8, 8, 1.0, 1.0);
  for (const ZxTestMesh* mesh : {static_cast<const ZxTestMesh*>(&small), &large})
  {
    ZxPtr<ZxStoredArrayOfSolidFaceTessData> stored = ZxTestMakeStoredTessData(*mesh);
    SourceMap map;
    map.Initialise(ZxMatrix(), ZxMatrix(), 1.0, 1.0);
    ASSERT_EQ(map.AddS(stored.Get(), false, -1, nullptr, ZxTArray<int>()), 0);
    ZxHLRFace* face = map.Faces()[0];
    ZxHLRElement* none = nullptr;
    ASSERT_EQ(face->SplitAtSilhouette(&map, none), 0);
    ASSERT_EQ(map.ComputeElementsPseudo2D(), 0);
    const bool lists = mesh == &large;
    EXPECT_EQ((face->GetFlags() & 8u) != 0, lists);
    EXPECT_NE(face->GetFlags() & 4u, 0u);
    if (!lists)
      continue;
    EXPECT_EQ(face->GetTriangles().GetCount(), 0u);
    // Every point below the grid is hidden, on the centre lines too (where triangles of
    // neighbouring quadrants meet).
    for (double x : {0.5, 1.0, 4.0, 4.0 + 1e-13, 7.5})
      for (double y : {0.25, 4.0, 4.0 - 1e-13, 7.9})
      {
        std::uint8_t code = 0;
        face->IsPointHidden(ZxgVector3d(x, y, -1), code);
        EXPECT_EQ(code, 2) << x << " " << y;
      }
  }
}
