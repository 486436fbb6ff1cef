// Interference requests as hosts make them: items under small rotations far from the origin, far
// translations, mirrors, a tessellation pointer on one face, shallow crossings of large faces,
// and the answers that ZxCollision::Calculate keeps from the tessellation pass. Meshes and exact
// models, each with an answer known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxgAxis2Placement.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxTessData.h>

#include <ZxOccTestModels.h>
#include <ZxTestMeshes.h>

#include "collision/ZxCollision.h"
#include "collision/ZxCollisionBrepBoxes.h"
#include "collision/ZxCollisionResult.h"
#include "ZxTessPassMeshes.h"

namespace
{
const double kPi = std::acos(-1.0);

// A rotation of angle degrees about z through the origin.
ZxPtr<ZxCartesianTransformation3d> RotationZ(double degrees)
{
  return ZxTestPlacement(ZxgVector3d(0, 0, 1), degrees * kPi / 180.0, ZxgVector3d(0, 0, 0));
}

ZxPtr<ZxCartesianTransformation3d> Translation(double x, double y, double z)
{
  ZxgAxis2Placement frame;
  frame.location = ZxgVector3d(x, y, z);
  return ZxPtr<ZxCartesianTransformation3d>(new ZxCartesianTransformation3d(frame));
}

// The mirror in the plane x = x0 (determinant -1).
ZxPtr<ZxCartesianTransformation3d> MirrorX(double x0)
{
  ZxMatrix m;
  m.m[0] = -1.0;
  m.m[12] = 2.0 * x0;
  return ZxPtr<ZxCartesianTransformation3d>(ZxCartesianTransformation3d::CreateFromMatrix(m));
}

// A meshed solid (polybrep model item) with its tessellation pointer and box set.
struct Mesh
{
  explicit Mesh(const zxtest::MeshBuilder& mesh, ZxTransformation3d* placement = nullptr, int face = -1)
    : data(mesh.Data()), item(zxtest::Item(data)), pointer(ZxPtr<ZxAnyTessData>(data.Get()), face)
  {
    if (placement != nullptr)
      item->SetPlacement(placement);
  }
  ZxPtr<ZxPolyBrepData> data;
  ZxPtr<ZxPolyBrepModel> item;
  ZxAnyTessDataPointer pointer;
  ZxCollisionBrepBoxes boxes;
};

// An exact solid with its tessellation pointer, its array of face tessellations and box set.
struct Exact
{
  explicit Exact(ZxPtr<ZxBrepModel> model, int face = -1) : item(std::move(model))
  {
    if (item.IsNull())
      return;
    pointer = ZxTestPointer(item->GetTessellation().Get(), face);
    ZxGraphicParameters parameters;
    parameters.chordHeight = 0.01;
    if (item->Tessellate(parameters) == 0)
      faces = parameters.output;
  }
  bool IsReady() const { return !item.IsNull() && !pointer.IsNull() && !faces.IsNull(); }
  ZxPtr<ZxBrepModel> item;
  ZxPtr<ZxAnyTessDataPointer> pointer;
  ZxPtr<ZxArrayOfTessData> faces;
  ZxCollisionBrepBoxes boxes;
};

ZxOccItemOptions Tessellated(ZxTransformation3d* placement = nullptr)
{
  ZxOccItemOptions options;
  options.chordHeight = 0.01;
  options.placement = placement;
  return options;
}

struct Request
{
  int calculationType = 1;
  int precisionType = 0;
  double tolerance = 1e-3;
  bool withBoxes = false;
  bool withFaces = false;  // the arrays of face tessellations (exact models)
  bool volume = false;
};

ZxCollisionParameters Parameters(const ZxAnyTessDataPointer* t1, const ZxAnyTessDataPointer* t2,
                                 const ZxArrayOfTessData* f1, const ZxArrayOfTessData* f2,
                                 const ZxCollisionBrepBoxes* b1, const ZxCollisionBrepBoxes* b2, const Request& r)
{
  return ZxCollisionParameters(r.calculationType, r.precisionType, 2, r.tolerance, r.withFaces ? f1 : nullptr,
                               r.withFaces ? f2 : nullptr, t1, t2, false, nullptr, r.withBoxes ? b1 : nullptr,
                               r.withBoxes ? b2 : nullptr, r.volume, false);
}

template <class A, class B>
ZxCollisionParameters Prepare(A& a, B& b, const Request& r);

template <>
ZxCollisionParameters Prepare(Mesh& a, Mesh& b, const Request& r)
{
  if (r.withBoxes)
  {
    EXPECT_EQ(a.boxes.Init(a.item.Get(), &a.pointer, r.tolerance, r.tolerance), 0);
    EXPECT_EQ(b.boxes.Init(b.item.Get(), &b.pointer, r.tolerance, r.tolerance), 0);
  }
  return Parameters(&a.pointer, &b.pointer, nullptr, nullptr, &a.boxes, &b.boxes, r);
}

template <>
ZxCollisionParameters Prepare(Exact& a, Exact& b, const Request& r)
{
  if (r.withBoxes)
  {
    EXPECT_EQ(a.boxes.Init(a.item.Get(), a.pointer.Get(), r.tolerance, r.tolerance), 0);
    EXPECT_EQ(b.boxes.Init(b.item.Get(), b.pointer.Get(), r.tolerance, r.tolerance), 0);
  }
  return Parameters(a.pointer.Get(), b.pointer.Get(), a.faces.Get(), b.faces.Get(), &a.boxes, &b.boxes, r);
}

template <>
ZxCollisionParameters Prepare(Mesh& a, Exact& b, const Request& r)
{
  return Parameters(&a.pointer, b.pointer.Get(), nullptr, nullptr, nullptr, nullptr, r);
}

template <class A, class B>
int Intersect(A& a, B& b, const Request& r, ZxCollisionResult& result)
{
  const ZxCollisionParameters parameters = Prepare(a, b, r);
  return ZxCollision::Intersect(*a.item, *b.item, parameters, result);
}

template <class A, class B>
int Calculate(A& a, B& b, const Request& r, ZxCollisionResult& result)
{
  const ZxCollisionParameters parameters = Prepare(a, b, r);
  return ZxCollision::Calculate(*a.item, *b.item, parameters, result);
}

// Total length of the curve results and the number of them that are closed within tol.
double CurveLength(const ZxCollisionResult& result, int* closed = nullptr, double tol = 1e-3)
{
  double total = 0;
  if (closed != nullptr)
    *closed = 0;
  for (const ZxPtr<ZxRepresentationItem>& item : result.GetCurveResults())
  {
    const ZxgCurve* curve = static_cast<const ZxCurve*>(item.Get())->GetGeometry();
    total += curve->ComputeLength();
    if (closed != nullptr && curve->IsClosed(&tol))
      ++*closed;
  }
  return total;
}

// The index of the face of an exact model whose box is flat across axis at value.
int FlatFace(const Exact& solid, int axis, double value)
{
  ZxSArray<ZxgBoundingBox> boxes;
  ZxgBoundingBox total;
  const ZxAnyTessDataPointer all(solid.pointer->data, -1);
  if (ZxAnyTessData::ComputeFaceBoxes(&all, &total, boxes, nullptr) != 0)
    return -1;
  for (std::uint32_t f = 0; f < boxes.GetCount(); ++f)
  {
    const ZxgBoundingBox& box = boxes[int(f)];
    if (std::fabs(box.min[axis] - value) < 1e-9 && std::fabs(box.max[axis] - value) < 1e-9)
      return int(f);
  }
  return -1;
}

using ZxPlacedInterference = zxtest::FixedSeedTest;
}  // namespace

TEST_F(ZxPlacedInterference, ASmallRotationFarFromTheOriginMovesTheItem)
{
  // Turned by 0.05 degrees about the origin, the block at x = 1000 moves up by about 0.873 and
  // overlaps the other block by about 0.37 in y: every term of its rotation differs from the identity
  // by less than the tolerance of 1e-3, but its points move by almost a unit.
  const double lift = 1000.0 * std::sin(0.05 * kPi / 180.0);
  ASSERT_NEAR(lift, 0.8727, 1e-4);
  ZxPtr<ZxCartesianTransformation3d> turn = RotationZ(0.05);
  Mesh a(zxtest::BoxMesh(1000, -5, 0, 1010, 5, 1), turn.Get());
  Mesh b(zxtest::BoxMesh(1003, 5.5, 0.2, 1007, 10, 0.8));
  for (bool withBoxes : {false, true})
  {
    SCOPED_TRACE(withBoxes ? "box sets" : "no box sets");
    Request r;
    r.withBoxes = withBoxes;
    ZxCollisionResult result;
    ASSERT_EQ(Intersect(a, b, r, result), 0);
    EXPECT_EQ(result.SolutionType(), 1);
    EXPECT_TRUE(result.IntersectExist());
    EXPECT_GT(result.GetFaceIntersect().GetCount(), 0u);
  }

  Exact c(OccBoxItem(ZxgVector3d(1000, -5, 0), ZxgVector3d(1010, 5, 1), Tessellated(turn.Get())));
  Exact d(OccBoxItem(ZxgVector3d(1003, 5.5, 0.2), ZxgVector3d(1007, 10, 0.8), Tessellated()));
  ASSERT_TRUE(c.IsReady() && d.IsReady());
  Request r;
  r.precisionType = 1;
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(c, d, r, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  // The turned block's face y = 5 cuts the other block across: a loop round its 4 x 0.6 section.
  int closed = 0;
  EXPECT_NEAR(CurveLength(result, &closed), 2 * (4.0 + 0.6), 1e-4);
  EXPECT_EQ(closed, 1);
}

TEST_F(ZxPlacedInterference, APointerOnOneFaceNumbersItLikeTheWholeTessellation)
{
  // The box [1, 3] x [0.3, 1.4] x [0.6, 1.5] pokes through face x = 2 (face 1) of [0, 2]^3; the
  // pointer selects that face only.
  Mesh a(zxtest::BoxMesh(0, 0, 0, 2, 2, 2, 2), nullptr, 1);
  Mesh b(zxtest::BoxMesh(1, 0.3, 0.6, 3, 1.4, 1.5));
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(a, b, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  const ZxTArray<int>& couples = result.GetFaceIntersect();
  ASSERT_EQ(couples.GetCount(), 8u);
  for (int k = 0; k < 4; ++k)
  {
    EXPECT_EQ(couples[2 * k], 1);
    EXPECT_EQ(couples[2 * k + 1], 2 + k);
  }

  // Exact models: the exact pass intersects the face the couples name.
  Exact c(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2), Tessellated()));
  ASSERT_TRUE(c.IsReady());
  const int face = FlatFace(c, 0, 2.0);
  ASSERT_GT(face, 0);
  Exact one(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2), Tessellated()), face);
  Exact d(OccBoxItem(ZxgVector3d(1, 0.3, 0.6), ZxgVector3d(3, 1.4, 1.5), Tessellated()));
  ASSERT_TRUE(one.IsReady() && d.IsReady());
  Request r;
  r.precisionType = 1;
  ASSERT_EQ(Calculate(one, d, r, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  // The rectangle 1.1 x 0.9 where the small box passes through the face.
  int closed = 0;
  EXPECT_NEAR(CurveLength(result, &closed), 2 * (1.1 + 0.9), 1e-6);
  EXPECT_EQ(closed, 1);
  for (std::uint32_t k = 0; k < result.GetFaceIntersect().GetCount(); k += 2)
    EXPECT_EQ(result.GetFaceIntersect()[int(k)], face);
}

TEST_F(ZxPlacedInterference, CalculateKeepsAnInclusionFoundOnTheTessellations)
{
  // An exact box inside another, with box sets but without the arrays of face tessellations:
  // the tessellation pass finds the inclusion, the exact pass has no couple to visit.
  Exact outer(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(10, 10, 10), Tessellated()));
  Exact inner(OccBoxItem(ZxgVector3d(2, 3, 4), ZxgVector3d(5, 6, 7), Tessellated()));
  ASSERT_TRUE(outer.IsReady() && inner.IsReady());
  Request r;
  r.withBoxes = true;
  r.precisionType = 1;
  for (bool volume : {false, true})
  {
    SCOPED_TRACE(volume ? "volume" : "no volume");
    r.volume = volume;
    ZxCollisionResult found;
    ASSERT_EQ(Intersect(outer, inner, r, found), 0);
    EXPECT_EQ(found.SolutionType(), 1);
    ZxCollisionResult result;
    ASSERT_EQ(Calculate(outer, inner, r, result), 0);
    EXPECT_EQ(result.SolutionType(), 1);
    EXPECT_TRUE(result.IntersectExist());
    EXPECT_EQ(result.GetPolyBrep().IsNull(), !volume);
  }
}

TEST_F(ZxPlacedInterference, CalculateOnAPolybrepItemKeepsTheTessellationAnswer)
{
  // A mesh through an exact box: the exact pass has no exact solid for the mesh.
  Mesh mesh(zxtest::BoxMesh(1, 0.3, 0.6, 3, 1.4, 1.5));
  Exact box(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2), Tessellated()));
  ASSERT_TRUE(box.IsReady());
  ZxCollisionResult found;
  ASSERT_EQ(Intersect(mesh, box, Request{}, found), 0);
  ASSERT_EQ(found.SolutionType(), 5);
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(mesh, box, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 5);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), found.GetFaceIntersect().GetCount());
  EXPECT_NEAR(CurveLength(result), CurveLength(found), 1e-12);
  EXPECT_NEAR(CurveLength(result), 2 * (1.1 + 0.9), 1e-6);

  // Touching: the touch stays.
  Mesh touching(zxtest::BoxMesh(2, 0.3, 0.6, 3, 1.4, 1.5));
  ASSERT_EQ(Calculate(touching, box, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 4);
  EXPECT_TRUE(result.IntersectExist());
}

TEST_F(ZxPlacedInterference, CalculateKeepsATouchFoundOnTheTessellations)
{
  Exact a(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1), Tessellated()));
  Exact b(OccBoxItem(ZxgVector3d(1.0005, 0.2, 0.2), ZxgVector3d(2, 0.8, 0.8), Tessellated()));
  ASSERT_TRUE(a.IsReady() && b.IsReady());
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(a, b, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 4);
  EXPECT_TRUE(result.IntersectExist());
}

TEST_F(ZxPlacedInterference, FarTranslationsKeepFlatFacesOnTheCommonBox)
{
  // A block [0.5, 2] x [0.25, 0.75]^2 through face x = 1 of the unit cube: a square loop of
  // length 2. Both items are moved far from the origin, where a float holds coordinates only to
  // about 2.4e-4, at a tolerance of 1e-6.
  const ZxgVector3d offsets[] = {
      ZxgVector3d(3162.952, 245.0672, 2119.5012),
      ZxgVector3d(-2718.2818, 1414.2136, 3141.5926),
      ZxgVector3d(1234.5678, -3456.789, 987.6543),
      ZxgVector3d(2000.0001, 2000.0003, -2000.0007),
  };
  for (const ZxgVector3d& offset : offsets)
  {
    SCOPED_TRACE(offset.x);
    ZxPtr<ZxCartesianTransformation3d> moved = Translation(offset.x, offset.y, offset.z);
    Mesh cube(zxtest::BoxMesh(0, 0, 0, 1, 1, 1), moved.Get());
    Mesh block(zxtest::BoxMesh(0.5, 0.25, 0.25, 2, 0.75, 0.75), moved.Get());
    Request r;
    r.tolerance = 1e-6;
    ZxCollisionResult result;
    ASSERT_EQ(Intersect(cube, block, r, result), 0);
    EXPECT_EQ(result.SolutionType(), 1);
    // Face x = 1 of the cube (1) meets the four long faces of the block (2 to 5).
    const ZxTArray<int>& couples = result.GetFaceIntersect();
    ASSERT_EQ(couples.GetCount(), 8u);
    for (int k = 0; k < 4; ++k)
    {
      EXPECT_EQ(couples[2 * k], 1);
      EXPECT_EQ(couples[2 * k + 1], 2 + k);
    }
    EXPECT_NEAR(CurveLength(result, nullptr, 1e-3), 2.0, 1e-3);
  }

  // Exact models under the first offset.
  ZxPtr<ZxCartesianTransformation3d> moved = Translation(offsets[0].x, offsets[0].y, offsets[0].z);
  Exact cube(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1), Tessellated(moved.Get())));
  Exact block(OccBoxItem(ZxgVector3d(0.5, 0.25, 0.25), ZxgVector3d(2, 0.75, 0.75), Tessellated(moved.Get())));
  ASSERT_TRUE(cube.IsReady() && block.IsReady());
  Request r;
  r.tolerance = 1e-6;
  r.precisionType = 1;
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(cube, block, r, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  int closed = 0;
  EXPECT_NEAR(CurveLength(result, &closed, 1e-5), 2.0, 1e-5);
  EXPECT_EQ(closed, 1);
}

TEST_F(ZxPlacedInterference, AShallowCrossingOfLargeFacesIsACrossing)
{
  // A 20 x 20 block sunk 1e-4 (a hundred tolerances) into a 100 x 100 plate of two triangles a
  // face: a crossing, whose curve is the block's outline of length 80.
  Mesh plate(zxtest::BoxMesh(0, 0, -1, 100, 100, 0));
  struct Case
  {
    const char* name;
    double x0, y0;
  };
  const Case cases[] = {{"centred", 40, 40}, {"off the diagonal", 10, 65}, {"at a corner", 0.5, 0.5}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    Mesh block(zxtest::BoxMesh(c.x0, c.y0, -1e-4, c.x0 + 20, c.y0 + 20, 10));
    Request r;
    r.tolerance = 1e-6;
    ZxCollisionResult result;
    ASSERT_EQ(Intersect(plate, block, r, result), 0);
    EXPECT_EQ(result.SolutionType(), 1);
    EXPECT_TRUE(result.IntersectExist());
    EXPECT_NEAR(CurveLength(result), 80.0, 1e-3);
  }
  // Resting on the plate, 1e-7 above it: a touch.
  Mesh resting(zxtest::BoxMesh(40, 40, 1e-7, 60, 60, 10));
  Request r;
  r.tolerance = 1e-6;
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(plate, resting, r, result), 0);
  EXPECT_EQ(result.SolutionType(), 4);
}

TEST_F(ZxPlacedInterference, MirroredItemsKeepTheirInsideAndOutside)
{
  // A sphere inside a box that is placed by a mirror: found inside.
  ZxPtr<ZxCartesianTransformation3d> mirror = MirrorX(0.0);
  Mesh box(zxtest::BoxMesh(-3, -2, -2, 1, 2, 2, 2), mirror.Get());  // placed at [-1, 3] x [-2, 2]^2
  Mesh sphere(zxtest::SphereMesh(1, 0, 0, 1, 24, 12, true));
  Request r;
  r.withBoxes = true;
  for (bool sphereFirst : {false, true})
  {
    SCOPED_TRACE(sphereFirst ? "sphere first" : "box first");
    ZxCollisionResult result;
    ASSERT_EQ(sphereFirst ? Intersect(sphere, box, r, result) : Intersect(box, sphere, r, result), 0);
    EXPECT_EQ(result.SolutionType(), 1);
    EXPECT_TRUE(result.IntersectExist());
    EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
  }
  // The mirrored sphere inside the plain box.
  Mesh mirroredSphere(zxtest::SphereMesh(-1, 0, 0, 1, 24, 12, true), mirror.Get());
  Mesh plainBox(zxtest::BoxMesh(-1, -2, -2, 3, 2, 2, 2));
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(plainBox, mirroredSphere, r, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);

  // Two cubes sharing the face x = 1, the second placed by a mirror: a touch.
  Mesh cube(zxtest::BoxMesh(0, 0, 0, 1, 1, 1, 2));
  Mesh mirrored(zxtest::BoxMesh(-2, 0, 0, -1, 1, 1, 2), mirror.Get());
  ASSERT_EQ(Intersect(cube, mirrored, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 4);
  EXPECT_TRUE(result.IntersectExist());
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
  ASSERT_EQ(Intersect(mirrored, cube, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 4);

  // Exact models: a sphere inside a mirrored box, through the exact pass's inclusion test.
  Exact exactBox(OccBoxItem(ZxgVector3d(-3, -2, -2), ZxgVector3d(1, 2, 2), Tessellated(mirror.Get())));
  Exact exactSphere(OccSphereItem(ZxgVector3d(1, 0, 0), 1, Tessellated()));
  ASSERT_TRUE(exactBox.IsReady() && exactSphere.IsReady());
  Request exact;
  exact.withBoxes = true;
  exact.withFaces = true;
  exact.precisionType = 1;
  ASSERT_EQ(Calculate(exactBox, exactSphere, exact, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
  ZxCollisionParameters onlyExact = Prepare(exactBox, exactSphere, exact);
  onlyExact.SetForceNotPreComputeGraph(true);
  ASSERT_EQ(ZxCollision::Calculate(*exactBox.item, *exactSphere.item, onlyExact, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
}

TEST_F(ZxPlacedInterference, APlaneThroughTheSeamOfASphereCutsAWholeCircle)
{
  // The face y = 0 of the box holds the seam of the unit sphere: the section is the great circle
  // of the plane y = 0, 2 pi long and closed.
  Exact sphere(OccSphereItem(ZxgVector3d(0, 0, 0), 1, Tessellated()));
  Exact box(OccBoxItem(ZxgVector3d(-2, 0, -2), ZxgVector3d(2, 2, 2), Tessellated()));
  ASSERT_TRUE(sphere.IsReady() && box.IsReady());
  Request r;
  r.precisionType = 1;
  ZxCollisionResult result;
  ASSERT_EQ(Calculate(sphere, box, r, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  int closed = 0;
  EXPECT_NEAR(CurveLength(result, &closed, 1e-3), 2 * kPi, 1e-3);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(result.GetCurveResults().GetCount(), 1u);
}

TEST_F(ZxPlacedInterference, OneSolidTwiceIsTheSameOnlyWithinItsOwnSize)
{
  // A half-micrometre cube placed twice, 0.9 micrometres apart: apart.
  const zxtest::MeshBuilder cube = zxtest::BoxMesh(0, 0, 0, 0.5e-6, 0.5e-6, 0.5e-6);
  Mesh a(cube);
  Mesh b(cube);
  b.data = a.data;
  b.item = zxtest::Item(a.data);
  b.pointer = zxtest::Pointer(a.data);
  ZxPtr<ZxCartesianTransformation3d> moved = Translation(0.9e-6, 0, 0);
  b.item->SetPlacement(moved.Get());
  Request r;
  r.tolerance = 1e-9;
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(a, b, r, result), 0);
  EXPECT_EQ(result.SolutionType(), 0);
  EXPECT_FALSE(result.IntersectExist());
  // Placed 0.2 micrometres apart they overlap.
  ZxPtr<ZxCartesianTransformation3d> near = Translation(0.2e-6, 0, 0);
  b.item->SetPlacement(near.Get());
  ASSERT_EQ(Intersect(a, b, r, result), 0);
  EXPECT_NE(result.SolutionType(), 0);
  EXPECT_TRUE(result.IntersectExist());
  // Under the same placement it is the same solid.
  ZxPtr<ZxCartesianTransformation3d> same = Translation(0.0, 0, 0);
  b.item->SetPlacement(same.Get());
  ASSERT_EQ(Intersect(a, b, r, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_EQ(result.GetFaceIntersect().GetCount(), 0u);
}

TEST_F(ZxPlacedInterference, ATouchElsewhereDoesNotHideACrossing)
{
  // The second box shares the plane y = 0 with the first (a touch of those faces) and crosses its
  // face x = 2: a crossing.
  Mesh a(zxtest::BoxMesh(0, 0, 0, 2, 2, 2));
  Mesh b(zxtest::BoxMesh(1, 0, 0.5, 3, 1, 1.5));
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(a, b, Request{}, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
  EXPECT_TRUE(result.IntersectExist());
}

TEST_F(ZxPlacedInterference, CalculationTypeZeroTestsTrianglesExactly)
{
  // 1.5 tolerances apart: the widened boxes overlap, the triangles do not come within the
  // tolerance. Calculation type 0 decides on the triangles whatever the precision type.
  Mesh a(zxtest::BoxMesh(0, 0, 0, 1, 1, 1));
  Mesh b(zxtest::BoxMesh(1.0015, 0.2, 0.2, 2, 0.8, 0.8));
  for (int precision : {0, 1})
  {
    SCOPED_TRACE(precision);
    Request r;
    r.calculationType = 0;
    r.precisionType = precision;
    ZxCollisionResult result;
    ASSERT_EQ(Intersect(a, b, r, result), 0);
    EXPECT_EQ(result.SolutionType(), 0);
    EXPECT_FALSE(result.IntersectExist());
  }
  // With calculation type 1 and precision type 1 the box overlap counts.
  Request boxes;
  boxes.precisionType = 1;
  ZxCollisionResult result;
  ASSERT_EQ(Intersect(a, b, boxes, result), 0);
  EXPECT_EQ(result.SolutionType(), 1);
}
