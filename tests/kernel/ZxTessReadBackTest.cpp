// Every test builder's tessellation, in every form, read back through the face records, the
// triangle iterators and the face boxes, with and without a rotated, scaled placement.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "ZxTestMemoryFixture.h"

#include "ZxTestMeshes.h"
#include <zx/base/ZxgMemory.h>
#include <zx/geom/ZxFloatRounding.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxTessIterators.h>

namespace
{
// The mesh is kept as a function, so each test builds its own and may change it freely.
struct NamedMesh
{
  const char* name;
  std::function<ZxTestMesh()> make;
  // What IsSolid has to answer for an item of this mesh: the grid and the square have open
  // borders, the others are closed.
  bool solid;
};

const NamedMesh kMeshes[] = {
  {"box", [] { return ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3)); }, true},
  {"sphere", [] { return ZxTestUvSphereMesh(ZxgVector3d(1, -2, 0.5), 2.0, 8, 5); }, true},
  {"cylinder", [] { return ZxTestCylinderMesh(1.5, 4.0, 12); }, true},
  {"tetra", [] { return ZxTestTetraMesh(); }, true},
  {"grid", [] { return ZxTestPlaneGridMesh(3, 2, 0.5, 0.25); }, false},
  {"arrays",
   [] {
     // A square of two faces whose second face lists its triangle first.
     const double points[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
     const std::uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
     // Triangle 0 belongs to face 1 and triangle 1 to face 0, so reading the triangles in list
     // order instead of face by face would give each face the wrong one.
     const int faces[] = {1, 0};
     return ZxTestMeshFromArrays(points, 4, triangles, 2, faces);
   },
   false},
};

// The ways one mesh can be stored. Make builds each from the same mesh, so all of them can be
// checked against the same expected triangles.
enum class Form
{
  Stored,
  // One record for the whole mesh; the other forms have one record for each face.
  Raw,
  PolyBrep,
  PolyBrepWithNormals,
  // The tessellation that a polybrep item hands out.
  Item,
};
const Form kForms[] = {Form::Stored, Form::Raw, Form::PolyBrep, Form::PolyBrepWithNormals, Form::Item};
const char* Name(Form f)
{
  switch (f)
  {
  case Form::Stored: return "stored";
  case Form::Raw: return "raw";
  case Form::PolyBrep: return "polybrep";
  case Form::PolyBrepWithNormals: return "polybrep with normals";
  case Form::Item: return "item";
  }
  return "";
}

ZxPtr<ZxAnyTessData> Make(const ZxTestMesh& mesh, Form form)
{
  switch (form)
  {
  case Form::Stored: return ZxTestMakeStoredTessData(mesh);
  case Form::Raw: return ZxTestMakeRawTessData(mesh);
  case Form::PolyBrep: return ZxTestMakePolyBrepData(mesh, false);
  case Form::PolyBrepWithNormals: return ZxTestMakePolyBrepData(mesh, true);
  // The item is a temporary that ends with this statement; the returned handle keeps its
  // tessellation alive.
  case Form::Item: return ZxTestMakePolyBrepItem(mesh)->GetTessellation();
  }
  return nullptr;
}

// The placements of the read-back: none, and a rotation about a skew axis with scale 2.5.
ZxPtr<ZxCartesianTransformation3d> Placement(bool rotated)
{
  if (!rotated)
    return new ZxCartesianTransformation3d;
  return ZxTestPlacement(ZxgVector3d(1, 2, 2), 0.7, ZxgVector3d(3, -4, 5), 2.5);
}

// The expected place of a mesh point. The tessellations store single precision, so the point is
// rounded first and transformed in double afterwards. Near 1, rounding alone moves a coordinate by
// up to 6e-8, well past the 1e-9 that ExpectNear allows.
ZxgVector3d Placed(const ZxCartesianTransformation3d& t, const ZxgVector3d& p)
{
  ZxgVector3d q(ZxRoundToFloat(p.x), ZxRoundToFloat(p.y), ZxRoundToFloat(p.z));
  t.Transform(q, true);
  return q;
}

void ExpectNear(const ZxgVector3d& a, const ZxgVector3d& b, const std::string& where)
{
  EXPECT_NEAR(a.x, b.x, 1e-9) << where;
  EXPECT_NEAR(a.y, b.y, 1e-9) << where;
  EXPECT_NEAR(a.z, b.z, 1e-9) << where;
}

class TessReadBack : public ZxTestMemoryFixture
{
};
} // namespace

// For each mesh, form and placement, the triangles are gathered face by face through the iterators
// and then compared with the mesh's own, in order. The boxes computed by the library are compared
// with boxes built from the same expected points.
TEST_F(TessReadBack, EveryFormDeliversTheMeshTrianglesInFaceOrderAndTheirBoxes)
{
  for (const NamedMesh& named : kMeshes)
  {
    const ZxTestMesh mesh = named.make();
    const int faceCount = mesh.FaceCount();
    for (Form form : kForms)
    {
      for (bool rotated : {false, true})
      {
        const std::string where = std::string(named.name) + ", " + Name(form) + (rotated ? ", rotated" : "");
        ZxPtr<ZxAnyTessData> data = Make(mesh, form);
        ASSERT_FALSE(data.IsNull()) << where;
        ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(data.Get());
        ZxPtr<ZxCartesianTransformation3d> placement = Placement(rotated);
        ZxMatrix matrix;
        // The points read back go through this matrix while the expected ones go through the
        // placement itself, so the two ways of transforming are checked against each other too.
        placement->GetMatrix(matrix);

        std::uint32_t count = 0;
        const ZxAnySolidFaceTessData* records = ZxAnyTessData::GetSolidFaceTessData(pointer.Get(), count);
        ASSERT_NE(records, nullptr) << where;
        ASSERT_EQ(count, form == Form::Raw ? 1u : std::uint32_t(faceCount)) << where;
        EXPECT_EQ(GetAnyTessPointCount(pointer.Get()), mesh.points.size()) << where;

        // Triangles, face by face; the raw form tells each triangle's face through the iterator.
        std::vector<std::vector<std::array<ZxgVector3d, 3>>> read(static_cast<std::size_t>(faceCount));
        std::uint32_t recordTriangles = 0;
        for (std::uint32_t r = 0; r < count; ++r)
        {
          recordTriangles += records[r].GetNumberOfTriangles();
          // Two iterators walk the same record in step, one giving pointers to coordinates and the
          // other offsets. They must be advanced together, once per triangle, for the corner
          // comparison below to hold.
          ZxAnyIteratorTriangle points(records + r, data.Get());
          ZxAnyIteratorTriangle indices(records + r, data.Get());
          const float* corners[3];
          std::uint32_t offsets[3];
          while (points.NextTrianglePoints(corners) == 0)
          {
            ASSERT_EQ(indices.NextTriangleIndices(offsets), 0u) << where;
            // A raw record covers all faces, so the iterator has to tell the face of the current
            // triangle. In the other forms the record's number is the face's number.
            const std::uint32_t face = form == Form::Raw ? points.GetFaceIndex() : r;
            // The face number indexes read below, so a wrong one has to stop the test here.
            ASSERT_LT(face, std::uint32_t(faceCount)) << where;
            std::array<ZxgVector3d, 3> placed;
            for (int k = 0; k < 3; ++k)
            {
              // This compares addresses: both iterators must name the same place in the coordinate
              // array, not merely equal values.
              EXPECT_EQ(corners[k], data->GetCoordinates() + offsets[k]) << where;
              double p[3] = {corners[k][0], corners[k][1], corners[k][2]};
              // Source and target are the same array, so the corner is transformed in place.
              TransformPoint(&matrix, p, p, true);
              placed[k] = ZxgVector3d(p);
            }
            read[face].push_back(placed);
          }
          EXPECT_EQ(points.NextTrianglePoints(corners), 0xFFFFFFFFu) << where;  // stays at the end
          EXPECT_EQ(indices.NextTriangleIndices(offsets), 0xFFFFFFFFu) << where;
        }
        // No triangle may be lost or counted twice between the records, however many there are.
        EXPECT_EQ(recordTriangles, mesh.triangles.size()) << where;

        ZxSArray<ZxgBoundingBox> boxes;
        ZxgBoundingBox total;
        // Without rotation the call gets no matrix instead of an identity one; the expected boxes
        // are the same for both.
        ASSERT_EQ(ZxAnyTessData::ComputeFaceBoxes(pointer.Get(), &total, boxes, rotated ? &matrix : nullptr), 0)
          << where;
        ASSERT_EQ(boxes.GetCount(), count) << where;

        ZxgBoundingBox expectedTotal;
        for (int f = 0; f < faceCount; ++f)
        {
          const auto expected = mesh.FaceTriangles(f);
          ASSERT_EQ(read[std::size_t(f)].size(), expected.size()) << where << ", face " << f;
          // The box is taken over the transformed points. Transforming the corners of an
          // untransformed box would generally give a larger one under the skew rotation.
          ZxgBoundingBox expectedBox;
          for (std::size_t t = 0; t < expected.size(); ++t)
          {
            for (int k = 0; k < 3; ++k)
            {
              const ZxgVector3d p = Placed(*placement, mesh.points[expected[t][k]]);
              ExpectNear(read[std::size_t(f)][t][k], p, where + ", face " + std::to_string(f));
              expectedBox.AddPoint(p, true);
            }
          }
          expectedTotal.AddBox(expectedBox);
          // The raw form gives one box for its single record, so there are no boxes of faces to
          // compare, and only the total is checked.
          if (form != Form::Raw)
          {
            ExpectNear(boxes[f].min, expectedBox.min, where + ", box min");
            ExpectNear(boxes[f].max, expectedBox.max, where + ", box max");
          }
        }
        ExpectNear(total.min, expectedTotal.min, where + ", total");
        ExpectNear(total.max, expectedTotal.max, where + ", total");
      }
    }
  }
}

// The same check for arrays whose elements are face tessellations of their own, which have a
// separate ComputeFaceBoxes. The element index is the face number.
TEST_F(TessReadBack, ArraysOfTessDataGiveTheMeshFacesAndTheirBoxes)
{
  for (const NamedMesh& named : kMeshes)
  {
    const ZxTestMesh mesh = named.make();
    for (bool rotated : {false, true})
    {
      const std::string where = std::string(named.name) + (rotated ? ", rotated" : "");
      ZxPtr<ZxArrayOfTessData> array = ZxTestMakeArrayOfTessData(mesh);
      ZxPtr<ZxCartesianTransformation3d> placement = Placement(rotated);
      ZxMatrix matrix;
      placement->GetMatrix(matrix);
      ZxSArray<ZxgBoundingBox> boxes;
      ASSERT_EQ(ZxTessData::ComputeFaceBoxes(*array, boxes, rotated ? &matrix : nullptr), 0) << where;
      ASSERT_EQ(boxes.GetCount(), std::uint32_t(mesh.FaceCount())) << where;
      for (int f = 0; f < mesh.FaceCount(); ++f)
      {
        const auto* face = dynamic_cast<const ZxSolidFaceTessData*>(array->elements[f].Get());
        ASSERT_NE(face, nullptr) << where;
        const auto expected = mesh.FaceTriangles(f);
        ASSERT_EQ(face->triangles.GetCount(), expected.size()) << where;
        ZxgBoundingBox expectedBox;
        for (std::size_t t = 0; t < expected.size(); ++t)
        {
          for (int k = 0; k < 3; ++k)
          {
            // Corners hold offsets of three floats a point, so point 5 of the mesh is stored as
            // 15.
            EXPECT_EQ(face->triangles[int(t)].corners[k].point, 3 * expected[t][k]) << where;
            expectedBox.AddPoint(Placed(*placement, mesh.points[expected[t][k]]), true);
          }
        }
        ExpectNear(boxes[f].min, expectedBox.min, where + ", face " + std::to_string(f));
        ExpectNear(boxes[f].max, expectedBox.max, where + ", face " + std::to_string(f));
      }
    }
  }
}

// Known numbers, worked out by hand, check the transformation independently of the helper that
// builds the expected points elsewhere. Three forms have to agree on them.
TEST_F(TessReadBack, BoxFaceBoxesUnderAQuarterTurnAndScaleAreKnown)
{
  // Box [0,1]x[0,2]x[0,3]; a quarter turn about z, scale 2, then (10, 0, 0): (x, y, z) maps to
  // (10 - 2y, 2x, 2z).
  const ZxTestMesh mesh = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
  ZxPtr<ZxCartesianTransformation3d> t = ZxTestPlacement(ZxgVector3d::UnitZ, std::numbers::pi / 2, ZxgVector3d(10, 0, 0), 2.0);
  ZxMatrix m;
  t->GetMatrix(m);
  // Each row is a minimum followed by a maximum. For +y, y = 2 gives 10 - 4 = 6 at both ends of x,
  // while 2x runs from 0 to 2 and 2z from 0 to 6.
  const double expected[6][6] = {
    {6, 0, 0, 10, 0, 6},  // -x: x = 0
    {6, 2, 0, 10, 2, 6},  // +x: x = 1
    {10, 0, 0, 10, 2, 6}, // -y: y = 0
    {6, 0, 0, 6, 2, 6},   // +y: y = 2
    {6, 0, 0, 10, 2, 0},  // -z
    {6, 0, 6, 10, 2, 6},  // +z
  };
  ZxPtr<ZxPolyBrepData> poly = ZxTestMakePolyBrepData(mesh);
  ZxPtr<ZxArrayOfTessData> array = ZxTestMakeArrayOfTessData(mesh);
  // The builder's handle ends with this statement, so the pointer has to hold a reference on the
  // tessellation for the call below.
  ZxPtr<ZxAnyTessDataPointer> pointer = ZxTestPointer(ZxTestMakeStoredTessData(mesh).Get());
  ZxSArray<ZxgBoundingBox> a, b, c;
  ASSERT_EQ(poly->ComputeFaceBoxes(a, &m), 0);
  ASSERT_EQ(ZxTessData::ComputeFaceBoxes(*array, b, &m), 0);
  ASSERT_EQ(ZxAnyTessData::ComputeFaceBoxes(pointer.Get(), nullptr, c, &m), 0);
  for (const ZxSArray<ZxgBoundingBox>* boxes : {&a, &b, &c})
  {
    ASSERT_EQ(boxes->GetCount(), 6u);
    for (int f = 0; f < 6; ++f)
    {
      const ZxgBoundingBox& box = (*boxes)[f];
      ExpectNear(box.min, ZxgVector3d(expected[f]), "min of face " + std::to_string(f));
      // The second half of the row, from its fourth number on, is the maximum.
      ExpectNear(box.max, ZxgVector3d(expected[f] + 3), "max of face " + std::to_string(f));
    }
  }
  ZxgBoundingBox whole;
  ASSERT_EQ(array->ComputeBox(whole, &m), 0);
  ExpectNear(whole.min, ZxgVector3d(6, 0, 0), "array box");
  ExpectNear(whole.max, ZxgVector3d(10, 2, 6), "array box");
}

TEST_F(TessReadBack, ArrayOfTessDataHoldsTheFacesOnOneSharedPool)
{
  const ZxTestMesh mesh = ZxTestCylinderMesh(1.0, 2.0, 6);
  ZxPtr<ZxArrayOfTessData> array = ZxTestMakeArrayOfTessData(mesh);
  ASSERT_EQ(array->elements.GetCount(), 3u);
  EXPECT_EQ(array->handle->GetReferenceCount(), 4u);  // the array and its three faces
  for (int f = 0; f < 3; ++f)
  {
    auto* face = dynamic_cast<ZxSolidFaceTessData*>(array->elements[f].Get());
    ASSERT_NE(face, nullptr);
    // Since all faces use the array's pool, their corners can keep the mesh's point numbers
    // without any renumbering for each face.
    EXPECT_EQ(face->pool.Get(), array->handle.Get());
    const auto expected = mesh.FaceTriangles(f);
    ASSERT_EQ(face->triangles.GetCount(), expected.size());
    for (std::size_t t = 0; t < expected.size(); ++t)
    {
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(face->triangles[int(t)].corners[k].point, 3 * expected[t][k]);
    }
  }
  // A null element gets the empty box and keeps its place.
  array->elements.Add(ZxPtr<ZxTessData>());
  ZxSArray<ZxgBoundingBox> boxes;
  ASSERT_EQ(ZxTessData::ComputeFaceBoxes(*array, boxes, nullptr), 0);
  // One box for each element, the null one included, so a box index stays a face index.
  ASSERT_EQ(boxes.GetCount(), 4u);
  EXPECT_TRUE(boxes[0].IsValid());
  EXPECT_FALSE(boxes[3].IsValid());
  EXPECT_EQ(boxes[2].min.z, 2.0);  // the top cap
}

// A strip or fan stores shared vertices once per group, and its triangles are made while reading.
// They have to come out with the points, order and winding of the plain triangles of the matching
// mesh.
TEST_F(TessReadBack, StripsAndFansDecodeToTheSameTrianglesAsTheirMeshes)
{
  struct Case
  {
    const char* name;
    ZxPtr<ZxStoredArrayOfSolidFaceTessData> data;
    std::vector<std::array<ZxgVector3d, 3>> expected;
  };
  auto corners = [](const ZxTestMesh& mesh, int face) {
    std::vector<std::array<ZxgVector3d, 3>> result;
    for (const auto& t : mesh.FaceTriangles(face))
    {
      std::array<ZxgVector3d, 3> c;
      for (int k = 0; k < 3; ++k)  // as stored: in single precision
      {
        const ZxgVector3d& p = mesh.points[t[k]];
        c[k] = ZxgVector3d(ZxRoundToFloat(p.x), ZxRoundToFloat(p.y), ZxRoundToFloat(p.z));
      }
      result.push_back(c);
    }
    return result;
  };
  const ZxTestMesh grid = ZxTestPlaneGridMesh(4, 3, 1.0, 2.0);
  // A cylinder of height 0 is used only for its face 1, the disk that the fans are compared with.
  const ZxTestMesh disk = ZxTestCylinderMesh(2.0, 0.0, 7);
  Case cases[] = {
    {"strips", ZxTestMakeStripTessData(4, 3, 1.0, 2.0), corners(grid, 0)},
    {"fan", ZxTestMakeFanTessData(2.0, 7, false), corners(disk, 1)},
    {"fan, one normal", ZxTestMakeFanTessData(2.0, 7, true), corners(disk, 1)},
  };
  for (Case& c : cases)
  {
    const ZxAnySolidFaceTessData& record = c.data->faces[0];
    EXPECT_EQ(record.GetNumberOfTriangles(), c.expected.size()) << c.name;
    ZxAnyIteratorTriangle iterator;
    // The iterator is set up here from the arrays themselves; the constructor used for the
    // iterators further down takes the tessellation instead.
    iterator.Init(&record, c.data->QueryTessDataA(), nullptr, c.data->QueryTessDataB());
    for (int pass = 0; pass < 2; ++pass)  // the second pass after Reset
    {
      std::size_t t = 0;
      const float* p[3];
      while (iterator.NextTrianglePoints(p) == 0)
      {
        ASSERT_LT(t, c.expected.size()) << c.name;
        for (int k = 0; k < 3; ++k)
          ExpectNear(ZxgVector3d(p[k][0], p[k][1], p[k][2]), c.expected[t][k], c.name);
        const float* q[3];
        // GetTriangle reaches triangle t directly, without walking the strip from its start. It
        // must give the same pointers as the iterator, not just equal coordinates.
        ASSERT_EQ(record.GetTriangle(c.data->GetCoordinates(), c.data->QueryTessDataB(), std::uint32_t(t), q), 0);
        for (int k = 0; k < 3; ++k)
          EXPECT_EQ(q[k], p[k]) << c.name;
        ++t;
      }
      EXPECT_EQ(t, c.expected.size()) << c.name;
      // After Reset the iterator has to start again from the first triangle, although it had
      // reached the end.
      iterator.Reset();
    }
    const float* q[3];
    // Triangles count from 0, so the number of triangles is the first index refused.
    EXPECT_EQ(record.GetTriangle(c.data->GetCoordinates(), c.data->QueryTessDataB(), record.GetNumberOfTriangles(), q), -1);

    // Normals come with each corner; the point iterator walks every vertex once per group.
    ZxAnyIteratorTriangleNormal withNormals(&record, c.data.Get());
    std::uint32_t entries[6];
    std::uint32_t n = 0;
    while (withNormals.NextTriangleIndices(entries) == 0)
    {
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(entries[2 * k + 1], 0u) << c.name;  // the only normal
      ++n;
    }
    EXPECT_EQ(n, c.expected.size()) << c.name;
    ZxAnyIteratorPoint points(&record, c.data.Get());
    const std::uint32_t* offset = nullptr;
    std::uint32_t pointCount = 0;
    while (points.NextPointIndex(offset) == 0)
    {
      EXPECT_EQ(*offset % 3, 0u);
      ++pointCount;
    }
    // A strip or fan of n vertices makes n - 2 triangles, so each group has two points more than
    // triangles: the three strips add 6 and the single fan adds 2.
    EXPECT_EQ(pointCount, c.expected.size() + 2 * (std::string(c.name) == "strips" ? 3 : 1)) << c.name;

    ZxSArray<ZxgBoundingBox> boxes;
    // With the last argument 1, each triangle gets a box of its own.
    ASSERT_EQ(record.ComputeTrianglesBoxes(c.data->GetCoordinates(), c.data->QueryTessDataB(), boxes, nullptr, 1), 0);
    EXPECT_EQ(boxes.GetCount(), c.expected.size()) << c.name;
  }
}

TEST_F(TessReadBack, APointerOnOneFaceSelectsThatRecordOnly)
{
  const ZxTestMesh mesh = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data = ZxTestMakeStoredTessData(mesh);
  std::uint32_t count = 0;
  ZxPtr<ZxAnyTessDataPointer> face3 = ZxTestPointer(data.Get(), 3);
  // The result is the address of the stored record, not a copy, and the count of 1 keeps a caller
  // from running on into face 4.
  EXPECT_EQ(ZxAnyTessData::GetSolidFaceTessData(face3.Get(), count), data->faces.GetData() + 3);
  EXPECT_EQ(count, 1u);
  ZxSArray<ZxgBoundingBox> boxes;
  ASSERT_EQ(ZxAnyTessData::ComputeFaceBoxes(face3.Get(), nullptr, boxes, nullptr), 0);
  ASSERT_EQ(boxes.GetCount(), 1u);
  EXPECT_EQ(boxes[0].min.y, 1.0);  // the +y side

  // The box has faces 0 to 5, so 6 is the first index outside. The count has to drop to 0 along
  // with the null result, as it still holds 1 from the call before.
  ZxPtr<ZxAnyTessDataPointer> outside = ZxTestPointer(data.Get(), 6);
  EXPECT_EQ(ZxAnyTessData::GetSolidFaceTessData(outside.Get(), count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(ZxAnyTessData::ComputeFaceBoxes(outside.Get(), nullptr, boxes, nullptr), -1);
  EXPECT_EQ(boxes.GetCount(), 1u);  // untouched
  // A pointer with no tessellation set is answered like a null pointer.
  ZxAnyTessDataPointer empty;
  EXPECT_EQ(ZxAnyTessData::GetSolidFaceTessData(&empty, count), nullptr);
  EXPECT_EQ(ZxAnyTessData::GetSolidFaceTessData(nullptr, count), nullptr);
  EXPECT_EQ(data->GetSolidFaceTessData(5), data->faces.GetData() + 5);
  EXPECT_EQ(data->GetSolidFaceTessData(-1), nullptr);
  EXPECT_EQ(data->GetFaceCount(), 6u);
}

// A solid needs every edge used once in each direction by its triangles. The cases below each
// break this rule, or look as if they did.
TEST_F(TessReadBack, SolidsAreClosedAndConsistentlyWound)
{
  for (const NamedMesh& named : kMeshes)
  {
    ZxPtr<ZxPolyBrepModel> item = ZxTestMakePolyBrepItem(named.make());
    EXPECT_EQ(item->IsSolid(), named.solid) << named.name;
  }
  ZxTestMesh open = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  // Without its last triangle the box has three edges with one user only. The lists of triangles
  // and faces run in parallel, so both are shortened.
  open.triangles.pop_back();
  open.faces.pop_back();
  EXPECT_FALSE(ZxTestMakePolyBrepItem(open)->IsSolid());
  ZxTestMesh flipped = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  // Swapping two corners reverses triangle 4. Every edge still has two triangles, but its three
  // edges now run the same way as in their neighbours.
  std::swap(flipped.triangles[4][1], flipped.triangles[4][2]);
  EXPECT_FALSE(ZxTestMakePolyBrepItem(flipped)->IsSolid());

  // Points join by their coordinates (-0 with +0): a box whose triangles own their corners.
  const ZxTestMesh box = ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  // The 12 triangles get three points each, 36 in all, so no two triangles share a point index and
  // only the coordinates can join them.
  ZxTestMesh split = box;
  split.points.clear();
  for (std::size_t t = 0; t < box.triangles.size(); ++t)
  {
    for (int k = 0; k < 3; ++k)
    {
      const ZxgVector3d p = box.points[box.triangles[t][k]];
      auto negativeZero = [](double c) { return c == 0.0 ? -0.0 : c; };
      // Every other triangle has its zeros turned into -0. The two zeros compare equal but differ
      // in their bits, so joining points by raw bits would leave the box open.
      split.points.push_back(t % 2 == 0 ? p : ZxgVector3d(negativeZero(p.x), negativeZero(p.y), negativeZero(p.z)));
      split.triangles[t][k] = std::uint32_t(split.points.size() - 1);
    }
  }
  EXPECT_TRUE(ZxTestMakePolyBrepItem(split)->IsSolid());
  // A degenerate triangle bounds nothing and changes nothing.
  ZxTestMesh degenerate = box;
  // With corners a, b, a, it would use the edge a-b a second time in each direction if it were
  // counted, so it has to be left out.
  degenerate.triangles.push_back({box.triangles[0][0], box.triangles[0][1], box.triangles[0][0]});
  degenerate.faces.push_back(degenerate.faces.back());
  EXPECT_TRUE(ZxTestMakePolyBrepItem(degenerate)->IsSolid());
  // A triangle listed twice uses its edges twice in one direction.
  ZxTestMesh twice = box;
  // The copy has the same winding as the first triangle, so each of its edges gets a second use in
  // a direction already taken.
  twice.triangles.push_back(box.triangles[0]);
  twice.faces.push_back(twice.faces.back());
  EXPECT_FALSE(ZxTestMakePolyBrepItem(twice)->IsSolid());
  // Two separate closed boxes in one mesh are closed too.
  ZxTestMesh two = box;
  for (const ZxgVector3d& p : box.points)
    two.points.push_back(p + ZxgVector3d(3, 0, 0));
  for (const auto& t : box.triangles)
  {
    // The second box's points follow the first's, so its corner indices are shifted by the first's
    // point count.
    const std::uint32_t n = std::uint32_t(box.points.size());
    two.triangles.push_back({t[0] + n, t[1] + n, t[2] + n});
    two.faces.push_back(two.faces.back());
  }
  EXPECT_TRUE(ZxTestMakePolyBrepItem(two)->IsSolid());
  // An item with no triangles has no open edge either, but it is still not a solid.
  ZxPtr<ZxPolyBrepModel> empty = new ZxPolyBrepModel;
  EXPECT_FALSE(empty->IsSolid());
}
