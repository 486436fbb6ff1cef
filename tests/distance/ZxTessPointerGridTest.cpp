/*
 * Checks the bounding boxes that tessellation pointers report for faces and triangles, and the
 * grid that sorts such boxes into cells. A pointer wraps one tessellation, a curve or a group, and
 * answers face counts, sizes and boxes under an optional matrix. The grid asks a pointer for its
 * face boxes, splits their total box into cells and lists in each cell the elements that touch it.
 * Small meshes with round coordinates let the expected boxes be worked out by hand.
 */
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/curves/ZxgLine.h>
#include <zx/tess/ZxStoredWTessData.h>

#include "ZxTestMeshes.h"
#include "distance/ZxGridBox.h"
#include "distance/ZxMultiTessPointer.h"

namespace
{
ZxgBoundingBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
  return ZxgBoundingBox(ZxgVector3d(x0, y0, z0), ZxgVector3d(x1, y1, z1));
}

// Compares corner by corner. A tolerance of 0.0 demands exact equality, which the cases with
// exactly representable coordinates use.
void ExpectBox(const ZxgBoundingBox& box, const ZxgBoundingBox& expected, double tolerance = 1e-6)
{
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_NEAR(box.min[i], expected.min[i], tolerance) << "min " << i;
    EXPECT_NEAR(box.max[i], expected.max[i], tolerance) << "max " << i;
  }
}

// The translation sits in entries 12 to 14; the rest stays as the default constructor leaves it,
// so the result is a pure shift only because that default is the identity.
ZxMatrix Translation(double x, double y, double z)
{
  ZxMatrix m;
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}
} // namespace

TEST(TessPointer, OneFaceTessellationAnswersItsTotalBoxAsTheFaceBox)
{
  // Centre (1, 2, 3) and radius 2 give x from -1 to 3, y from 0 to 4 and z from 1 to 5; the shift
  // by 10 then moves x to 9 to 13.
  const ZxTestMesh sphere = ZxTestUvSphereMesh(ZxgVector3d(1, 2, 3), 2.0, 12, 6);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data = ZxTestMakeStoredTessData(sphere);
  ZxPtr<ZxAnyTessDataPointer> tess = ZxTestPointer(data.Get());
  ZxOneAnyTessDataPointer pointer(tess.Get());
  EXPECT_EQ(pointer.Kind(), 3);
  ASSERT_EQ(pointer.NumberOfFaces(), 1u);
  ZxSArray<ZxgBoundingBox> boxes;
  ZxgBoundingBox total;
  const ZxMatrix m = Translation(10.0, 0.0, 0.0);
  ASSERT_EQ(pointer.ComputeFaceBoxes(boxes, &m, &total), 0);
  ASSERT_EQ(boxes.GetCount(), 1u);
  ExpectBox(boxes[0], total);
  ExpectBox(total, Box(9.0, 0.0, 1.0, 13.0, 4.0, 5.0), 1e-5);

  std::uint32_t points = 0, normals = 0, faces = 0, triangles = 0;
  ASSERT_EQ(pointer.GetSizes(points, normals, faces, triangles), 0);
  EXPECT_EQ(points, std::uint32_t(sphere.points.size()));
  EXPECT_EQ(faces, 1u);
  EXPECT_EQ(triangles, std::uint32_t(sphere.triangles.size()));
}

TEST(TessPointer, CurvePointerHasNoFaceButOneBox)
{
  ZxgLine* line = nullptr;
  ASSERT_EQ(ZxgLine::Create(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 0, 0), line), 0);
  ZxPtr<ZxgLine> held(line);
  // The line runs along x from the origin, so this interval makes its box reach from x = -1 to x =
  // 3, with no extent in y or z.
  ASSERT_EQ(line->SetInterval(ZxgInterval(-1.0, 3.0)), 0);
  ZxPtr<ZxStoredWTessData> wire = ZxStoredWTessData::TessellateCurve(*line, nullptr, 0.01, 0.0);
  ASSERT_NE(wire.Get(), nullptr);
  ZxOneCurveTessPointer pointer(wire.Get());
  EXPECT_EQ(pointer.NumberOfFaces(), 0u);
  ZxSArray<ZxgBoundingBox> boxes;
  ZxgBoundingBox total;
  const ZxMatrix m = Translation(0.0, 5.0, 0.0);
  // A caller must not size its work by the face count here: it is 0, yet one box comes back, moved
  // to y = 5 by the matrix.
  ASSERT_EQ(pointer.ComputeFaceBoxes(boxes, &m, &total), 0);
  ASSERT_EQ(boxes.GetCount(), 1u);
  ExpectBox(boxes[0], Box(-1.0, 5.0, 0.0, 3.0, 5.0, 0.0));
  ExpectBox(total, boxes[0]);
  std::uint32_t count = 0;
  // The very object passed in is handed back, not a copy.
  EXPECT_EQ(pointer.GetData(count), wire.Get());
  EXPECT_EQ(count, 1u);
}

TEST(TessPointer, GroupNumbersFacesMemberByMemberUnderEachMatrix)
{
  // A box of six faces and a tetrahedron given by one of its faces; the second member moved by
  // its own matrix, the whole group by the call's.
  const ZxTestMesh box = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  const ZxTestMesh tetra = ZxTestTetraMesh();
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> boxData = ZxTestMakeStoredTessData(box);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> tetraData = ZxTestMakeStoredTessData(tetra);
  ZxPtr<ZxAnyTessDataPointer> all = ZxTestPointer(boxData.Get());
  // Only face 3 is selected, so this member adds a single face to the group's numbering.
  ZxPtr<ZxAnyTessDataPointer> oneFace = ZxTestPointer(tetraData.Get(), 3);
  ZxSArray<const ZxAnyTessDataPointer*> members;
  members.Add(all.Get());
  members.Add(oneFace.Get());
  ZxSArray<ZxMatrix*> matrices;
  matrices.Add(nullptr);
  matrices.Add(new ZxMatrix(Translation(0.0, 0.0, 10.0)));
  ZxGroupOfAnyTessDataPointer group(members, matrices);

  // Numbers 0 to 5 are the box's faces and 6 is the tetrahedron's selected face: 6 + 1 = 7.
  EXPECT_EQ(group.NumberOfFaces(), 7u);
  std::uint32_t points = 0, normals = 0, faces = 0, triangles = 0;
  ASSERT_EQ(group.GetSizes(points, normals, faces, triangles), 0);
  EXPECT_EQ(faces, 7u);
  // Both members count their whole point arrays: the one-face member's triangles refer to all of
  // its points.
  EXPECT_EQ(points, 8u + 4u);
  // Triangles are counted like points: the one-face member reports all four of the tetrahedron's,
  // not just those of its selected face.
  EXPECT_EQ(triangles, 12u + 4u);

  ZxSArray<ZxgBoundingBox> boxes;
  ZxgBoundingBox total;
  const ZxMatrix call = Translation(100.0, 0.0, 0.0);
  ASSERT_EQ(group.ComputeFaceBoxes(boxes, &call, &total), 0);
  ASSERT_EQ(boxes.GetCount(), 7u);
  ExpectBox(boxes[0], Box(100.0, 0.0, 0.0, 100.0, 1.0, 1.0));      // the box's -x face
  // Both matrices act on this face: its own adds 10 in z and the call's adds 100 in x, so the unit
  // ranges become 100 to 101 and 10 to 11.
  ExpectBox(boxes[6], Box(100.0, 0.0, 10.0, 101.0, 1.0, 11.0));    // face 3 of the tetrahedron
  ExpectBox(total, Box(100.0, 0.0, 0.0, 101.0, 1.0, 11.0));

  ZxSArray<const ZxAnyTessDataPointer*> none;
  ZxSArray<ZxMatrix*> noMatrix;
  ZxGroupOfAnyTessDataPointer empty(none, noMatrix);
  EXPECT_EQ(empty.NumberOfFaces(), 0u);
  ASSERT_EQ(empty.GetSizes(points, normals, faces, triangles), 0);
  EXPECT_EQ(points + normals + faces + triangles, 0u);
  // The array is filled beforehand to show that an empty group leaves the caller's boxes alone
  // instead of clearing them.
  ZxSArray<ZxgBoundingBox> untouched;
  untouched.Add(Box(0, 0, 0, 1, 1, 1));
  empty.ComputeFaceBoxes(untouched, nullptr, nullptr);
  EXPECT_EQ(untouched.GetCount(), 1u);
  // The group's two members have indices 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(group.GetFaceRecords(faces, 2), ZxStrongAssertFailed);
}

TEST(TessPointer, RepeatedFaceSharesOneTriangleBoxRecord)
{
  const ZxTestMesh box = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(2, 2, 2));
  ZxPtr<ZxArrayOfTessData> array = ZxTestMakeArrayOfTessData(box);
  ZxOneTessPointer pointer(array.Get());
  // Face 4 is asked for twice. The output keeps one entry per request, three in all, while the
  // cache keeps one record per distinct face, two in all.
  ZxTArray<std::uint32_t> faces;
  faces.Add(4);
  faces.Add(1);
  faces.Add(4);
  ZxSArray<sFACETRIANGLESBOXES*> out;
  ZxSArray<sFACETRIANGLESBOXES*> cache;
  ASSERT_EQ(pointer.GetFaceTrianglesBoxes(faces, nullptr, 0.5, out, cache, nullptr), 0);
  ASSERT_EQ(out.GetCount(), 3u);
  EXPECT_EQ(cache.GetCount(), 2u);
  EXPECT_EQ(out[0], out[2]);
  ASSERT_EQ(out[1]->boxes.GetCount(), 2u);
  // Face 1 is the +x face: its triangle boxes lie in x = 2, widened by 0.5.
  EXPECT_DOUBLE_EQ(out[1]->boxes[0].min.x, 1.5);
  EXPECT_DOUBLE_EQ(out[1]->boxes[0].max.x, 2.5);
  EXPECT_EQ(out[1]->index, 1u);
  // The box has faces 0 to 5, so 6 is one past the last and the call throws.
  faces.Add(6);
  EXPECT_THROW(pointer.GetFaceTrianglesBoxes(faces, nullptr, 0.0, out, cache, nullptr), ZxStrongAssertFailed);
  // Records are deleted through the cache, where each appears once; going through the output would
  // delete face 4's record twice.
  for (sFACETRIANGLESBOXES* record : cache)
    delete record;
}

TEST(TessPointer, TriangleBoxesOfATriangleListAreWidenedOrShrunk)
{
  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  pool->AddPoint(0, 0, 0);
  pool->AddPoint(4, 0, 0);
  pool->AddPoint(0, 2, 1);
  ZxSArray<ZxTriangle> triangles;
  ZxTriangle t;
  // Corners hold offsets into the flat coordinate list, three per point: 0, 3 and 6 name the
  // first, second and third points.
  t.corners[0].point = 0;
  t.corners[1].point = 3;
  t.corners[2].point = 6;
  triangles.Add(t);
  ZxTriangle outside = t;
  outside.corners[2].point = 30;  // no such point: the box cannot be had
  triangles.Add(outside);

  struct Case
  {
    // Added outward on every side. At -0.25 the z range 0 to 1 shrinks to 0.25 to 0.75.
    double d;
    ZxgBoundingBox expected;
  };
  const Case cases[] = {{0.0, Box(0, 0, 0, 4, 2, 1)}, {0.25, Box(-0.25, -0.25, -0.25, 4.25, 2.25, 1.25)},
                        {-0.25, Box(0.25, 0.25, 0.25, 3.75, 1.75, 0.75)}};
  for (const Case& c : cases)
  {
    sFACETRIANGLESBOXES* record = nullptr;
    ComputeFaceTrianglesBoxesOfTess(triangles, pool, nullptr, c.d, record);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->boxes.GetCount(), 2u);
    ExpectBox(record->boxes[0], c.expected, 0.0);
    // The failed triangle keeps its place as an invalid box, so box positions still match triangle
    // positions.
    EXPECT_FALSE(IsValidBoundingBox(record->boxes[1]));
    EXPECT_EQ(record->index, 0u);
    delete record;
  }
}

TEST(BoxHelpers, UnionValidityAndBoxDistance)
{
  ZxSArray<ZxgBoundingBox> boxes;
  // Starts as a valid box, so the checks below prove that the union overwrites it even when there
  // is nothing to join.
  ZxgBoundingBox out = Box(0, 0, 0, 1, 1, 1);
  EXPECT_EQ(UnionOfBoxes(boxes, out), 0);
  EXPECT_FALSE(IsValidBoundingBox(out));
  boxes.Add(ZxgBoundingBox());
  boxes.Add(ZxgBoundingBox());
  // No boxes at all counts as success, but a list holding only empty boxes is a failure; the
  // output is invalid in both cases.
  EXPECT_EQ(UnionOfBoxes(boxes, out), -1);
  EXPECT_FALSE(IsValidBoundingBox(out));
  boxes.Add(Box(1, 1, 1, 2, 2, 2));
  boxes.Add(Box(-1, 0, 0, 0, 0, 0));
  // The two empty boxes are still in the list and are passed over once valid ones exist: x runs
  // from -1 to 2, y and z from 0 to 2.
  EXPECT_EQ(UnionOfBoxes(boxes, out), 0);
  ExpectBox(out, Box(-1, 0, 0, 2, 2, 2), 0.0);
  // A box shrunk to a single point is valid, since min may equal max.
  EXPECT_TRUE(IsValidBoundingBox(Box(1, 1, 1, 1, 1, 1)));

  struct Case
  {
    ZxgBoundingBox a, b;
    double distance;
  };
  const Case cases[] = {
    {Box(0, 0, 0, 1, 1, 1), Box(4, 5, 0, 5, 6, 1), 5.0},        // 3 along x, 4 along y
    {Box(0, 0, 0, 1, 1, 1), Box(1, 0, 0, 2, 1, 1), 0.0},        // sharing a face
    {Box(0, 0, 0, 1, 1, 1), Box(0.5, 0.5, 0.5, 3, 3, 3), 0.0},  // overlapping
    {Box(0, 0, 0, 1, 1, 1), Box(2, 2, 2, 3, 3, 3), std::sqrt(3.0)},
    {Box(0, 0, 0, 1, 1, 1), ZxgBoundingBox(), DBL_MAX},        // an empty box is infinitely far
  };
  for (const Case& c : cases)
  {
    // Asked in both orders, because the distance must not depend on which box comes first.
    EXPECT_DOUBLE_EQ(BoxToBoxDistance(c.a, c.b), c.distance);
    EXPECT_DOUBLE_EQ(BoxToBoxDistance(c.b, c.a), c.distance);
  }
}

TEST(GridBox, CellsOfATwoUnitBoxAndACornerElement)
{
  ZxSArray<ZxgBoundingBox> cells;
  ASSERT_EQ(BuildGridCells(2, 2, 2, Box(0, 0, 0, 2, 2, 2), cells), 0);
  ASSERT_EQ(cells.GetCount(), 8u);
  // Cells are numbered with x running fastest, then y, then z: index = x + 2y + 4z, so cell 2 is
  // one step in y and cell 4 one step in z.
  ExpectBox(cells[0], Box(0, 0, 0, 1, 1, 1), 0.0);
  ExpectBox(cells[1], Box(1, 0, 0, 2, 1, 1), 0.0);
  ExpectBox(cells[2], Box(0, 1, 0, 1, 2, 1), 0.0);
  ExpectBox(cells[4], Box(0, 0, 1, 1, 1, 2), 0.0);
  ExpectBox(cells[7], Box(1, 1, 1, 2, 2, 2), 0.0);
  EXPECT_EQ(BuildGridCells(0, 2, 2, Box(0, 0, 0, 2, 2, 2), cells), -1);

  // Cells of the empty box are still eight valid boxes between (1, 0, 0) and (-1, 0, 0).
  ASSERT_EQ(BuildGridCells(2, 2, 2, ZxgBoundingBox(), cells), 0);
  for (const ZxgBoundingBox& cell : cells)
    EXPECT_TRUE(IsValidBoundingBox(cell));
}

TEST(GridBox, ElementsListedPerCellAndGatheredWithoutRepeats)
{
  // Face boxes of a poly-brep: a small box touching the centre corner of the total box (all eight
  // cells), a face in the first cell only, and a face in cells 1, 3, 5 and 7 (x from 1.5).
  ZxTestMesh mesh;
  // Each call adds three points of its own, so the faces share no vertex and each face's box is
  // exactly that of its one triangle.
  auto addTriangle = [&](ZxgVector3d a, ZxgVector3d b, ZxgVector3d c, int face) {
    const std::uint32_t i = std::uint32_t(mesh.points.size());
    mesh.points.push_back(a);
    mesh.points.push_back(b);
    mesh.points.push_back(c);
    mesh.triangles.push_back({i, i + 1, i + 2});
    mesh.faces.push_back(face);
  };
  addTriangle({0.5, 0.5, 0.5}, {1, 0.5, 0.5}, {1, 1, 1}, 0);
  addTriangle({0, 0, 0}, {0.2, 0, 0}, {0, 0.2, 0}, 1);
  addTriangle({1.5, 0, 0}, {2, 2, 0}, {2, 0, 2}, 2);
  ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepData(mesh);
  ZxOnePolyBrepDataPointer pointer(data.Get());
  ZxGridBox grid(&pointer, nullptr, 2, 2, 2);
  ASSERT_EQ(grid.GetStatus(), 0);
  EXPECT_EQ(grid.elementCount, 3u);
  ExpectBox(grid.totalBox, Box(0, 0, 0, 2, 2, 2), 1e-6);
  ASSERT_EQ(grid.cellElements.GetCount(), 8u);
  for (std::uint32_t c = 0; c < 8; ++c)
  {
    const ZxTArray<std::uint32_t>& list = grid.cellElements[int(c)];
    ASSERT_GE(list.GetCount(), 1u);
    // Element 0 spans 0.5 to 1 on each axis. The upper cells start at 1, so merely touching a
    // cell's boundary is enough to be listed there.
    EXPECT_EQ(list[0], 0u) << "cell " << c;
  }
  ASSERT_EQ(grid.cellElements[0].GetCount(), 2u);
  EXPECT_EQ(grid.cellElements[0][1], 1u);
  ASSERT_EQ(grid.cellElements[1].GetCount(), 2u);
  EXPECT_EQ(grid.cellElements[1][1], 2u);

  ZxTArray<std::uint32_t> cells, out;
  cells.Add(0);
  cells.Add(1);
  grid.GetElementsOfCells(cells, out);
  // Cell 1 (0, 2) read first, then cell 0 (0, 1).
  ASSERT_EQ(out.GetCount(), 3u);
  EXPECT_EQ(out[0], 0u);
  EXPECT_EQ(out[1], 2u);
  EXPECT_EQ(out[2], 1u);
  cells.SetSize(0);
  // The output is replaced, not appended to: the three elements from the previous call are gone.
  grid.GetElementsOfCells(cells, out);
  EXPECT_EQ(out.GetCount(), 0u);
  // Eight cells are numbered 0 to 7, so 8 must throw.
  cells.Add(8);
  EXPECT_THROW(grid.GetElementsOfCells(cells, out), ZxStrongAssertFailed);
}

TEST(GridBox, TrianglesOfElementsAndInflation)
{
  ZxCommonBoxes boxes;
  // Two numbers per element, first triangle and count: element 0 has (0, 2), triangles 0 and 1;
  // element 1 has (2, 3), triangles 2 to 4.
  for (std::uint32_t v : {0u, 2u, 2u, 3u})
    boxes.triangleRanges.Add(v);
  ZxTArray<std::uint32_t> elements, out;
  elements.Add(1);
  elements.Add(0);
  ASSERT_EQ(boxes.GetTrianglesOfElements(elements, out), 0);
  // Triangles follow the order in which elements are requested, so those of element 1 come first.
  const std::uint32_t expected[] = {2, 3, 4, 0, 1};
  ASSERT_EQ(out.GetCount(), 5u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(out[i], expected[i]);
  elements.Add(2);
  EXPECT_THROW(boxes.GetTrianglesOfElements(elements, out), ZxStrongAssertFailed);

  boxes.triangleBoxes.Add(Box(0, 0, 0, 1, 1, 1));
  // Moving each side inward by 0.75 turns 0 to 1 into 0.75 to 0.25, an inverted and so invalid
  // box.
  boxes.InflateTriangleBoxes(-0.75);
  EXPECT_FALSE(IsValidBoundingBox(boxes.triangleBoxes[0]));
  // The inverted box is kept as it is, not reset, so adding 1.0 recovers it: 0.75 - 1 = -0.25 and
  // 0.25 + 1 = 1.25.
  boxes.InflateTriangleBoxes(1.0);
  ExpectBox(boxes.triangleBoxes[0], Box(-0.25, -0.25, -0.25, 1.25, 1.25, 1.25), 0.0);
}

TEST(GridBox, FailedFaceBoxesLeaveAGridWithoutCells)
{
  // A tessellation pointer that selects no face record cannot give face boxes.
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data = new ZxStoredArrayOfSolidFaceTessData;
  ZxPtr<ZxAnyTessDataPointer> tess = ZxTestPointer(data.Get());
  ZxOneAnyTessDataPointer pointer(tess.Get());
  ZxGridBox grid(&pointer, nullptr, 2, 2, 2);
  // The constructor reports failure only through the status, so it must be checked before the
  // cells are used.
  EXPECT_EQ(grid.GetStatus(), -1);
  EXPECT_EQ(grid.cellBoxes.GetCount(), 0u);
  EXPECT_EQ(grid.elementCount, 0u);
}
