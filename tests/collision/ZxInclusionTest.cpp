#include <array>

#include <gtest/gtest.h>

#include <zx/model/ZxPoint.h>
#include <zx/platform/ZxPlatform.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxTessData.h>

#include <ZxTestMeshes.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionProgress.h"
#include "collision/ZxCollisionResult.h"
#include "collision/ZxInclusion.h"
#include "ZxTessPassMeshes.h"

namespace
{
// A meshed solid with its item, tessellation pointer, tight face boxes and global box.
struct Solid
{
  explicit Solid(const zxtest::MeshBuilder& mesh, const ZxMatrix* placement = nullptr)
      : data(mesh.Data()), item(zxtest::Item(data)), pointer(zxtest::Pointer(data))
  {
    ZxAnyTessData::ComputeFaceBoxes(&pointer, &global, boxes, placement);
  }
  ZxPtr<ZxPolyBrepData> data;
  ZxPtr<ZxPolyBrepModel> item;
  ZxAnyTessDataPointer pointer;
  ZxSArray<ZxgBoundingBox> boxes;
  ZxgBoundingBox global;
};

ZxInclusionAnswer Include(const Solid& a, const Solid& b, const ZxMatrix* m1 = nullptr, const ZxMatrix* m2 = nullptr,
                          bool mayRefuse = false)
{
  return TestInclusion(a.item.Get(), b.item.Get(), m1, m2, a.global, b.global, a.boxes, b.boxes, &a.pointer,
                       &b.pointer, mayRefuse);
}

// The box [0, 10]^3 with the cavity [3, 7]^3: a non-convex solid.
zxtest::MeshBuilder HollowBox()
{
  zxtest::MeshBuilder mesh = zxtest::BoxMesh(0, 0, 0, 10, 10, 10, 2);
  mesh.Append(zxtest::BoxMesh(3, 3, 3, 7, 7, 7), true);
  return mesh;
}

using ZxInclusionTest = zxtest::FixedSeedTest;
}  // namespace

TEST(ZxLineHitsBox, LinesThroughAndBesideABox)
{
  const ZxgBoundingBox box(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
  const double inside[3] = {0.5, 1, 1.5};
  const double beside[3] = {5, 5, 5};
  const double x[3] = {1, 0, 0}, diagonal[3] = {1, 1, 1};
  EXPECT_TRUE(LineHitsBox(box, inside, x));
  EXPECT_TRUE(LineHitsBox(box, inside, diagonal));
  EXPECT_FALSE(LineHitsBox(box, beside, x));
  // The whole line, not the half line: a point beyond the box on the line's axis.
  const double before[3] = {-4, 1, 1.5};
  const double back[3] = {-1, 0, 0};
  EXPECT_TRUE(LineHitsBox(box, before, back));
  // Bounds included: a line along an edge of the box.
  const double onEdge[3] = {1, 2, -7};
  const double z[3] = {0, 0, 1};
  EXPECT_TRUE(LineHitsBox(box, onEdge, z));
}

TEST(ZxLineHitsBox, FlatBoxesAreHitAcross)
{
  // The box of an axis-aligned face has no thickness: a line at right angles to it still meets it.
  const ZxgBoundingBox flat(ZxgVector3d(0, 0, 2), ZxgVector3d(1, 1, 2));
  const double p[3] = {0.5, 0.5, -3};
  const double z[3] = {0, 0, 1};
  EXPECT_TRUE(LineHitsBox(flat, p, z));
  const double outside[3] = {1.5, 0.5, -3};
  EXPECT_FALSE(LineHitsBox(flat, outside, z));
  // A point box on the line.
  const ZxgBoundingBox point(ZxgVector3d(0.5, 0.5, 1), ZxgVector3d(0.5, 0.5, 1));
  EXPECT_TRUE(LineHitsBox(point, p, z));
}

TEST(ZxPointInSolid, ConvexSolidByAxisAndSlantedLines)
{
  // Axis-aligned box: its face boxes are flat, and lines along the axes cross them at right angles.
  const Solid box(zxtest::BoxMesh(0, 0, 0, 2, 2, 2, 3));
  const double in[3] = {0.7, 1.1, 0.4}, out[3] = {2.5, 1.1, 0.4}, farOut[3] = {-3, -3, -3};
  for (const auto& d : {std::array<double, 3>{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0.3, -0.7, 0.2}})
  {
    EXPECT_TRUE(IsPointInSolid(in, d.data(), box.boxes, &box.pointer, nullptr)) << d[0] << d[1] << d[2];
    EXPECT_FALSE(IsPointInSolid(out, d.data(), box.boxes, &box.pointer, nullptr));
    EXPECT_FALSE(IsPointInSolid(farOut, d.data(), box.boxes, &box.pointer, nullptr));
  }
  // A sphere: inside within the radius.
  const Solid sphere(zxtest::SphereMesh(1, 1, 1, 1, 24, 12, true));
  const double near[3] = {1.2, 0.9, 1.3}, corner[3] = {1.9, 1.9, 1.9};
  const double d[3] = {0.2, 0.5, 0.8};
  EXPECT_TRUE(IsPointInSolid(near, d, sphere.boxes, &sphere.pointer, nullptr));
  EXPECT_FALSE(IsPointInSolid(corner, d, sphere.boxes, &sphere.pointer, nullptr));
}

TEST(ZxPointInSolid, NonConvexSolidWithACavity)
{
  const Solid hollow(HollowBox());
  const double wall[3] = {1.3, 4.7, 5.1}, cavity[3] = {5.2, 4.6, 5.1}, outside[3] = {11, 5, 5};
  for (const auto& d : {std::array<double, 3>{1, 0, 0}, {0, 0, 1}, {0.4, 0.3, -0.2}})
  {
    EXPECT_TRUE(IsPointInSolid(wall, d.data(), hollow.boxes, &hollow.pointer, nullptr));
    EXPECT_FALSE(IsPointInSolid(cavity, d.data(), hollow.boxes, &hollow.pointer, nullptr));
    EXPECT_FALSE(IsPointInSolid(outside, d.data(), hollow.boxes, &hollow.pointer, nullptr));
  }
}

TEST(ZxPointInSolid, PlacementMovesTheContainer)
{
  ZxMatrix shift;
  shift.m[12] = 10.0;
  const Solid box(zxtest::BoxMesh(0, 0, 0, 2, 2, 2), &shift);
  const double atOrigin[3] = {1, 1, 1}, moved[3] = {11, 1, 1};
  const double d[3] = {0.2, 0.3, 1};
  EXPECT_FALSE(IsPointInSolid(atOrigin, d, box.boxes, &box.pointer, &shift));
  EXPECT_TRUE(IsPointInSolid(moved, d, box.boxes, &box.pointer, &shift));
}

TEST_F(ZxInclusionTest, BoxInsideBoxEitherWay)
{
  const Solid big(zxtest::BoxMesh(0, 0, 0, 10, 10, 10, 2));
  const Solid small(zxtest::BoxMesh(2, 3, 4, 5, 6, 7));
  ZxInclusionAnswer answer = Include(big, small);
  EXPECT_EQ(answer.status, 0);
  EXPECT_TRUE(answer.write);
  EXPECT_TRUE(answer.intersectExist);
  EXPECT_EQ(answer.solutionType, 7);
  EXPECT_TRUE(answer.bothSolids);
  answer = Include(small, big);
  EXPECT_TRUE(answer.intersectExist);
  EXPECT_EQ(answer.solutionType, 6);
}

TEST_F(ZxInclusionTest, SphereInsideBoxAndBoxInsideSphere)
{
  const Solid box(zxtest::BoxMesh(-3, -3, -3, 3, 3, 3, 2));
  const Solid sphere(zxtest::SphereMesh(0.5, 0, 0, 2, 32, 16, true));
  EXPECT_EQ(Include(sphere, box).solutionType, 6);
  const Solid ball(zxtest::SphereMesh(0, 0, 0, 5, 32, 16));
  const Solid cube(zxtest::BoxMesh(-1, -1, -1, 1, 1, 1));
  EXPECT_EQ(Include(ball, cube).solutionType, 7);
}

TEST_F(ZxInclusionTest, ABoxInTheCavityIsNotInside)
{
  // The global boxes are nested, but the small box sits in the cavity of the non-convex solid.
  const Solid hollow(HollowBox());
  const Solid inCavity(zxtest::BoxMesh(4, 4, 4, 6, 6, 6));
  const ZxInclusionAnswer answer = Include(hollow, inCavity);
  EXPECT_EQ(answer.status, 0);
  EXPECT_FALSE(answer.write);
  // The same box in the wall is inside.
  const Solid inWall(zxtest::BoxMesh(0.5, 0.5, 0.5, 2, 2, 2));
  EXPECT_EQ(Include(hollow, inWall).solutionType, 7);
}

TEST_F(ZxInclusionTest, BoxesApartAndContainerNotASolid)
{
  const Solid a(zxtest::BoxMesh(0, 0, 0, 1, 1, 1));
  const Solid b(zxtest::BoxMesh(3, 0, 0, 4, 1, 1));
  ZxInclusionAnswer answer = Include(a, b);
  EXPECT_TRUE(answer.write);
  EXPECT_FALSE(answer.intersectExist);
  EXPECT_EQ(answer.solutionType, 0);
  // An open container (one face of the big box left out) is not a solid.
  zxtest::MeshBuilder open = zxtest::BoxMesh(0, 0, 0, 10, 10, 10);
  open.faces.pop_back();
  const Solid container(open);
  const Solid inner(zxtest::BoxMesh(2, 2, 2, 3, 3, 3));
  answer = Include(container, inner);
  EXPECT_TRUE(answer.write);
  EXPECT_FALSE(answer.intersectExist);
  EXPECT_FALSE(answer.bothSolids);
  // With refusal allowed, a pair of which neither is a solid is refused.
  const Solid open2(open);
  EXPECT_EQ(Include(container, open2, nullptr, nullptr, true).status, -1);
}

TEST_F(ZxInclusionTest, SameSolidUnderEqualPlacements)
{
  const Solid a(zxtest::BoxMesh(0, 0, 0, 1, 1, 1));
  ZxMatrix m1, m2;
  m2.m[12] = 5e-7;
  EXPECT_EQ(Include(a, a).solutionType, 6);
  EXPECT_EQ(Include(a, a, &m1, &m2).solutionType, 6);
  // One placement given, the other not: the sampled test runs, and the boxes are equal, so the
  // first is the container; its surface points are on, not strictly inside.
  const ZxInclusionAnswer answer = Include(a, a, &m1, nullptr);
  EXPECT_EQ(answer.status, 0);
}

TEST_F(ZxInclusionTest, AnInterruptStopsTheTestWithItsOwnStatus)
{
  const Solid big(zxtest::BoxMesh(0, 0, 0, 10, 10, 10, 2));
  const Solid small(zxtest::BoxMesh(2, 3, 4, 5, 6, 7));
  int stop = 1;
  S_io_and_progress block = ZxMakeDefaultIoAndProgress();
  block.InterruptFlag = &stop;
  CollisionSetIoAndProgress(block, nullptr);
  const ZxInclusionAnswer answer = Include(big, small);
  EXPECT_EQ(answer.status, ZxInclusionInterrupted);
  EXPECT_FALSE(answer.write);
  stop = 0;
  EXPECT_EQ(Include(big, small).solutionType, 7);
  CollisionSetIoAndProgress(ZxMakeDefaultIoAndProgress(), nullptr);
}

TEST_F(ZxInclusionTest, TheSeedFixesTheSamples)
{
  // A container whose cavity takes a large part of it: which points are drawn decides the
  // answer, and two runs under one seed agree.
  const Solid hollow(HollowBox());
  const Solid straddling(zxtest::BoxMesh(1, 1, 1, 5, 5, 5, 3));
  const ZxInclusionAnswer first = Include(hollow, straddling);
  const ZxInclusionAnswer second = Include(hollow, straddling);
  EXPECT_EQ(first.write, second.write);
  EXPECT_EQ(first.solutionType, second.solutionType);
}

namespace
{
// Opens the computation object of the entry points, for the exact-pass form of the inclusion test.
class InclusionProbe : public ZxCollisionBrepBrep
{
public:
  InclusionProbe(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2,
                 const ZxCollisionParameters& parameters)
    : ZxCollisionBrepBrep(item1, item2, parameters)
  {
  }
};
}  // namespace

TEST_F(ZxInclusionTest, FaceTessellationsAnswerLikeTheFaceRecords)
{
  // The exact pass's form reads the per-face tessellations and their pool.
  const ZxTestMesh hollowMesh = [] {
    ZxTestMesh mesh = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(10, 10, 10));
    const ZxTestMesh cavity = ZxTestBoxMesh(ZxgVector3d(3, 3, 3), ZxgVector3d(7, 7, 7));
    const std::uint32_t base = std::uint32_t(mesh.points.size());
    mesh.points.insert(mesh.points.end(), cavity.points.begin(), cavity.points.end());
    for (std::size_t t = 0; t < cavity.triangles.size(); ++t)
    {
      const auto& c = cavity.triangles[t];
      mesh.triangles.push_back({base + c[0], base + c[2], base + c[1]});
      mesh.faces.push_back(6 + cavity.faces[t]);
    }
    return mesh;
  }();
  const ZxPtr<ZxPolyBrepModel> item = ZxTestMakePolyBrepItem(hollowMesh);
  const ZxPtr<ZxArrayOfTessData> array = ZxTestMakeArrayOfTessData(hollowMesh);
  ZxCollisionBrepBoxes boxes;
  ASSERT_EQ(boxes.Init(item.Get(), array.Get(), 1e-6, 0.0), 0);
  const ZxPtr<ZxPoolOfPoints> pool(array->GetPointPool());
  const double wall[3] = {1.3, 4.7, 5.1}, cavity[3] = {5.2, 4.6, 5.1}, outside[3] = {11, 5, 5};
  const double d[3] = {0, 0, 1};
  EXPECT_TRUE(IsPointInSolid(wall, d, boxes, *array, pool, nullptr));
  EXPECT_FALSE(IsPointInSolid(cavity, d, boxes, *array, pool, nullptr));
  EXPECT_FALSE(IsPointInSolid(outside, d, boxes, *array, pool, nullptr));

  // A small box in the wall, then in the cavity.
  for (const bool inWall : {true, false})
  {
    const ZxTestMesh smallMesh = inWall ? ZxTestBoxMesh(ZxgVector3d(0.5, 0.5, 0.5), ZxgVector3d(2, 2, 2))
                                        : ZxTestBoxMesh(ZxgVector3d(4, 4, 4), ZxgVector3d(6, 6, 6));
    const ZxPtr<ZxPolyBrepModel> smallItem = ZxTestMakePolyBrepItem(smallMesh);
    const ZxPtr<ZxArrayOfTessData> smallArray = ZxTestMakeArrayOfTessData(smallMesh);
    ZxCollisionBrepBoxes smallBoxes;
    ASSERT_EQ(smallBoxes.Init(smallItem.Get(), smallArray.Get(), 1e-6, 0.0), 0);
    const ZxCollisionParameters parameters;
    const InclusionProbe object(*item, *smallItem, parameters);
    ZxCollisionResult result(3, false);
    bool bothSolids = false;
    EXPECT_EQ(IsOneSolidInsideOther(object, nullptr, nullptr, &boxes, &smallBoxes, pool,
                                    ZxPtr<ZxPoolOfPoints>(smallArray->GetPointPool()), array.Get(), smallArray.Get(),
                                    result, bothSolids),
              0);
    EXPECT_TRUE(bothSolids);
    EXPECT_EQ(result.SolutionType(), inWall ? 7 : 3);
    EXPECT_EQ(result.IntersectExist(), inWall);
  }
}

TEST_F(ZxInclusionTest, TheDistanceFormRefusesPairsWithoutASolid)
{
  const Solid big(zxtest::BoxMesh(0, 0, 0, 10, 10, 10, 2));
  const Solid small(zxtest::BoxMesh(2, 3, 4, 5, 6, 7));
  ZxCollisionResult result(3, false);
  bool bothSolids = false;
  EXPECT_EQ(IsOneSolidInsideOtherDist(nullptr, nullptr, small.item.Get(), big.item.Get(), small.global, big.global,
                                      small.boxes, big.boxes, &small.pointer, &big.pointer, result, bothSolids),
            0);
  EXPECT_EQ(result.SolutionType(), 6);
  EXPECT_TRUE(bothSolids);
  // An item that is no model has no single solid: refused, the result unchanged.
  const ZxPtr<ZxPoint> point(ZxPoint::Create(3, 4, 5));
  result.SetSolutionType(3);
  EXPECT_EQ(IsOneSolidInsideOtherDist(nullptr, nullptr, point.Get(), big.item.Get(), small.global, big.global,
                                      small.boxes, big.boxes, &small.pointer, &big.pointer, result, bothSolids),
            -1);
  EXPECT_EQ(result.SolutionType(), 3);
}

TEST_F(ZxInclusionTest, AnInnerItemWithoutFacesHasNothingToSample)
{
  // The inner tessellation has no face at all: no face is drawn, the result is left unchanged.
  const Solid big(zxtest::BoxMesh(0, 0, 0, 10, 10, 10, 2));
  const ZxPtr<ZxStoredArrayOfSolidFaceTessData> empty(new ZxStoredArrayOfSolidFaceTessData());
  const ZxAnyTessDataPointer emptyPointer(ZxPtr<ZxAnyTessData>(empty.Get()), -1);
  const ZxSArray<ZxgBoundingBox> noBoxes;
  const ZxgBoundingBox innerBox(ZxgVector3d(2, 2, 2), ZxgVector3d(3, 3, 3));
  const ZxInclusionAnswer answer = TestInclusion(big.item.Get(), nullptr, nullptr, nullptr, big.global, innerBox,
                                                 big.boxes, noBoxes, &big.pointer, &emptyPointer, false);
  EXPECT_EQ(answer.status, 0);
  EXPECT_FALSE(answer.write);
  EXPECT_FALSE(answer.bothSolids);
}

TEST(ZxPointInSolid, ALineThroughASharedEdgeCrossesOnce)
{
  // The line leaves the box [0, 2]^3 through (2, 1, 1), on the diagonal that the two triangles of
  // face x = 2 share: one crossing, not two. Outside points stay outside, inside ones inside.
  const Solid box(zxtest::BoxMesh(0, 0, 0, 2, 2, 2));
  const double outside[3] = {-1, 1.6, 1}, inside[3] = {1, 1.2, 1}, beyond[3] = {3, 0.8, 1};
  const double d[3] = {1, -0.2, 0};
  EXPECT_FALSE(IsPointInSolid(outside, d, box.boxes, &box.pointer, nullptr));
  EXPECT_TRUE(IsPointInSolid(inside, d, box.boxes, &box.pointer, nullptr));
  EXPECT_FALSE(IsPointInSolid(beyond, d, box.boxes, &box.pointer, nullptr));
  // Through a corner shared by several triangles: (2, 2, 2) from (-1, 0.5, 0.5).
  const double corner[3] = {-1, 0.5, 0.5};
  const double toCorner[3] = {3, 1.5, 1.5};
  EXPECT_FALSE(IsPointInSolid(corner, toCorner, box.boxes, &box.pointer, nullptr));
}

TEST(ZxPointInSolid, APointOnTheSurfaceCountsItsOwnCrossingAsInside)
{
  // The point lies on face x = 0: its own crossing has the sign 0 and counts +1, the exit +1.
  const Solid box(zxtest::BoxMesh(0, 0, 0, 2, 2, 2));
  const double onFace[3] = {0, 0.5, 1.5};
  const double d[3] = {1, 0.1, 0.05};
  EXPECT_TRUE(IsPointInSolid(onFace, d, box.boxes, &box.pointer, nullptr));
}

TEST(ZxPointInSolid, AMirroredContainerKeepsItsInside)
{
  // The mirror in x = 0 places [-2, 0] x [0, 2]^2 at [0, 2]^3 and turns every triangle over.
  ZxMatrix mirror;
  mirror.m[0] = -1.0;
  const Solid box(zxtest::BoxMesh(-2, 0, 0, 0, 2, 2, 2), &mirror);
  const double inside[3] = {1.3, 0.7, 1.1}, outside[3] = {-1.3, 0.7, 1.1};
  for (const auto& d : {std::array<double, 3>{1, 0, 0}, {0.3, -0.7, 0.2}})
  {
    EXPECT_TRUE(IsPointInSolid(inside, d.data(), box.boxes, &box.pointer, &mirror));
    EXPECT_FALSE(IsPointInSolid(outside, d.data(), box.boxes, &box.pointer, &mirror));
  }
}

namespace
{
// All faces of a mesh made one.
zxtest::MeshBuilder OneFace(const zxtest::MeshBuilder& mesh)
{
  zxtest::MeshBuilder out;
  out.points = mesh.points;
  out.NewFace();
  for (const auto& face : mesh.faces)
    out.faces.back().insert(out.faces.back().end(), face.begin(), face.end());
  return out;
}

unsigned g_seed = 0;
unsigned ChosenSeed() { return g_seed; }

// The first seed under which the three face draws of the inclusion test (faceCount faces, every
// face with triangleCount triangles) give exactly `wanted` draws of face 0.
unsigned SeedDrawingFaceZero(int wanted, std::uint32_t faceCount, std::uint32_t triangleCount)
{
  for (unsigned seed = 1; seed < 100000; ++seed)
  {
    ZxCrtSrand(seed);
    int zeros = 0;
    for (int trial = 0; trial < 3; ++trial)
    {
      const auto face = std::uint32_t(double(ZxCrtRand()) / 32767.0 * double(faceCount - 1));
      (void)(double(ZxCrtRand()) / 32767.0 * double(triangleCount - 1));
      zeros += face == 0 ? 1 : 0;
    }
    if (zeros == wanted)
      return seed;
  }
  return 0;
}
}  // namespace

TEST(ZxInclusionVote, TwoOfThreeSamplesMustBeInside)
{
  // The inner item's face 0 is a box in the wall of the hollow container, faces 1 and 2 are boxes
  // in its cavity: the answer follows the number of draws of face 0.
  const Solid hollow(HollowBox());
  zxtest::MeshBuilder mesh = OneFace(zxtest::BoxMesh(1, 1, 1, 2, 2, 2));
  mesh.Append(OneFace(zxtest::BoxMesh(4, 4, 4, 5, 5, 5)));
  mesh.Append(OneFace(zxtest::BoxMesh(5.5, 5.5, 5.5, 6.5, 6.5, 6.5)));
  const Solid inner(mesh);
  const ZxCrtSeedHook previous = ZxCrtSetSeedHook(nullptr);
  struct Case
  {
    int drawsInside;
    bool included;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}})
  {
    SCOPED_TRACE(c.drawsInside);
    g_seed = SeedDrawingFaceZero(c.drawsInside, 3, 12);
    ASSERT_NE(g_seed, 0u);
    ZxCrtSetSeedHook(&ChosenSeed);
    const ZxInclusionAnswer answer = Include(hollow, inner);
    ZxCrtSetSeedHook(nullptr);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.write, c.included);
    EXPECT_EQ(answer.solutionType, c.included ? 7 : 0);
  }
  ZxCrtSetSeedHook(previous);
}

TEST_F(ZxInclusionTest, EqualBoxesMakeTheFirstItemTheContainer)
{
  // An octahedron with its six corners on the faces of the cube [0, 4]^3: both boxes are the
  // cube. The first item is the container, whichever it is.
  zxtest::MeshBuilder octahedron;
  const std::uint32_t corners[6] = {octahedron.Point(0, 2, 2), octahedron.Point(4, 2, 2), octahedron.Point(2, 0, 2),
                                    octahedron.Point(2, 4, 2), octahedron.Point(2, 2, 0), octahedron.Point(2, 2, 4)};
  octahedron.NewFace();
  for (int sx = 0; sx < 2; ++sx)
  {
    for (int sy = 0; sy < 2; ++sy)
    {
      for (int sz = 0; sz < 2; ++sz)
      {
        // Counter-clockwise seen from outside: (x, y, z) for an even number of negative signs.
        const std::uint32_t x = corners[sx], y = corners[2 + sy], z = corners[4 + sz];
        if ((sx + sy + sz) % 2 == 1)
          octahedron.Triangle(x, y, z);
        else
          octahedron.Triangle(x, z, y);
      }
    }
  }
  const Solid cube(zxtest::BoxMesh(0, 0, 0, 4, 4, 4));
  const Solid inner(octahedron);
  // The octahedron is wound outward: its centre is inside it.
  const double centre[3] = {2, 2, 2}, d[3] = {0.2, 0.3, 1};
  ASSERT_TRUE(IsPointInSolid(centre, d, inner.boxes, &inner.pointer, nullptr));
  // The cube first: it contains the octahedron, which is second (7).
  const ZxInclusionAnswer cubeFirst = Include(cube, inner);
  EXPECT_TRUE(cubeFirst.write);
  EXPECT_EQ(cubeFirst.solutionType, 7);
  // The octahedron first: it is the container, and the cube's points are not inside it.
  const ZxInclusionAnswer octahedronFirst = Include(inner, cube);
  EXPECT_FALSE(octahedronFirst.write);
}
