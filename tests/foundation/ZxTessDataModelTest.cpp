/*
 * These tests pin down the default values, copy rules and reference counts of the tessellation
 * data classes. Many build an object, copy or assign it, and then check which parts were copied,
 * shared or left alone. Reference counts are compared with exact numbers, so a single extra or
 * missing holder fails a test. Point pools get special attention because they can borrow
 * coordinates from another object and must switch to their own before writing.
 */
#include <cfloat>

#include <gtest/gtest.h>

#include "ZxTestMemoryFixture.h"

#include <zx/base/ZxgMemory.h>
#include <zx/model/ZxPoint.h>
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxStripe.h>
#include <zx/tess/ZxTessPrimitives.h>

namespace
{
// The memory fixture also checks that blocks are released, so a test can fail for a leak even if
// its own expectations hold.
class TessDataModel : public ZxTestMemoryFixture
{
};

// Fills the four words with consecutive values, so Tag(10) holds 10, 11, 12 and 13 and a single
// word tells which tag was copied.
ZxTessTag Tag(std::uint32_t a)
{
  ZxTessTag t;
  for (std::uint32_t i = 0; i < 4; ++i)
    t.words[i] = a + i;
  return t;
}
} // namespace

TEST_F(TessDataModel, RecordDefaults)
{
  ZxVertexRef v;
  EXPECT_EQ(v.point, 0xFFFFFFFFu);
  EXPECT_EQ(v.normal, 0xFFFFFFFFu);
  ZxTriangle t;
  // The bitwise AND is all ones only if both members are, so one check covers the pair.
  for (const ZxVertexRef& c : t.corners)
    EXPECT_EQ(c.point & c.normal, 0xFFFFFFFFu);
  ZxTriangleNoNormal n;
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(n.corners[i], 0xFFFFFFFFu);
    EXPECT_EQ(n.words[i], 0u);
  }
  ZxTriangleRange r;
  EXPECT_EQ(r.first, 0xFFFFFFFFu);
  EXPECT_EQ(r.last, 0xFFFFFFFFu);
  EXPECT_EQ(r.style, 0xFFFF);
  ZxFacePairDistance d;
  // The literal is the value of DBL_MAX, so both distances start at the largest finite double and
  // a real distance compares smaller.
  EXPECT_EQ(d.lowerBound, 1.7976931348623157e308);
  EXPECT_EQ(d.distance, DBL_MAX);
  EXPECT_EQ(d.faceA, -1);
  EXPECT_EQ(d.faceB, -1);
  EXPECT_EQ(d.flags, 0);
  EXPECT_EQ(d.triA, -1);
  EXPECT_EQ(d.triB, -1);
  EXPECT_EQ(d.pointA.x + d.pointA.y + d.pointA.z + d.pointB.x + d.pointB.y + d.pointB.z, 0.0);
  ZxTessTag tag;
  for (std::uint32_t w : tag.words)
    EXPECT_EQ(w, 0u);
}

TEST_F(TessDataModel, PrimitiveAssignmentCopiesTheirListsButNeverTheTag)
{
  ZxTriangleStripe a;
  a.SetTag(Tag(10));
  ZxVertexRef v;
  v.point = 3;
  a.vertices.Add(v);
  ZxTriangleStripe b;
  b.SetTag(Tag(50));
  // Assignment takes over the vertex list but leaves the target's tag, so its first word stays 50.
  b = a;
  EXPECT_EQ(b.vertices.GetCount(), 1u);
  EXPECT_EQ(b.vertices[0].point, 3u);
  EXPECT_EQ(b.GetTag().words[0], 50u);

  // SetTag with the entity's own tag changes nothing; with another copies the four words.
  a.SetTag(a.GetTag());
  EXPECT_EQ(a.GetTag().words[3], 13u);
  const ZxTriangleBasedEntity& constA = a;
  // Both the const and the non-const getter return a reference to one tag and not a copy.
  EXPECT_EQ(&constA.GetTag(), &a.GetTag());

  ZxTriangleFanNoNormal f, g;
  f.points.Add(6);
  f.second.Add(7);
  f.SetTag(Tag(1));
  g = f;
  EXPECT_EQ(g.points.GetCount(), 1u);
  EXPECT_EQ(g.second.GetCount(), 1u);
  // The target never had a tag set, so it keeps the zero default even though the source carries
  // Tag(1).
  EXPECT_EQ(g.GetTag().words[0], 0u);
}

TEST_F(TessDataModel, PolyFaceAssignmentSharesItsHandle)
{
  ZxPtr<ZxgCountedObject> object = new ZxStripe;
  {
    ZxPolyFace a;
    EXPECT_EQ(a.words[0] + a.words[1] + a.words[2], 0u);
    EXPECT_TRUE(a.handle.IsNull());
    a.handle = object;
    a.words[1] = 9;
    a.lists.Add(ZxSArray<ZxVertexRef>());
    ZxPolyFace b;
    b = a;
    // The three holders are the local pointer and the handles of the two faces.
    EXPECT_EQ(object->GetReferenceCount(), 3u);
    EXPECT_EQ(b.words[1], 9u);
    EXPECT_EQ(b.lists.GetCount(), 1u);
    ZxSArray<ZxPolyFaceNoNormal> array;
    ZxPolyFaceNoNormal n;
    n.handle = object;
    array.Add(n);
    // The handle of the local face without normals is the fourth holder, and the copy made by the
    // array is the fifth. All but the first go at the end of the block.
    EXPECT_EQ(object->GetReferenceCount(), 5u);
  }
  EXPECT_EQ(object->GetReferenceCount(), 1u);
}

TEST_F(TessDataModel, FaceRecordDefaultAndAssignmentKeepTheTargetsColours)
{
  ZxAnySolidFaceTessData a;
  EXPECT_EQ(a.flagWord, 1);
  EXPECT_EQ(a.kindWord, 0);
  EXPECT_EQ(a.firstEntry, 0u);
  EXPECT_EQ(a.descriptor.GetCount(), 0u);
  EXPECT_EQ(a.colours.GetCount(), 0u);

  a.kindWord = ZxFaceRecordKind_Triangles;
  a.descriptor.Add(2);
  a.colours.Add(200);
  a.tag = Tag(4);
  a.flagWord = 0x10;
  ZxAnySolidFaceTessData b;
  // The target gets two colours and the source has one, so the count afterwards tells whose list
  // was kept.
  b.colours.Add(1);
  b.colours.Add(2);
  // Kind, descriptor, tag and flag word come from the source, while the colours do not. Code that
  // needs them after an assignment must copy them itself.
  b = a;
  EXPECT_EQ(b.kindWord, ZxFaceRecordKind_Triangles);
  EXPECT_EQ(b.descriptor.GetCount(), 1u);
  EXPECT_EQ(b.tag.words[3], 7u);
  EXPECT_EQ(b.flagWord, 0x10);
  ASSERT_EQ(b.colours.GetCount(), 2u);  // the target's own, unchanged
  EXPECT_EQ(b.colours.GetData()[1], 2);
  // Self-assignment must not empty the lists, which would happen if the target were cleared before
  // copying.
  b = b;
  EXPECT_EQ(b.colours.GetCount(), 2u);
}

TEST_F(TessDataModel, GrowingAnArrayOfFaceRecordsKeepsTheirColours)
{
  // Assignment leaves colours behind, so an array that moved its records by assigning them to
  // fresh ones would lose the colours. Growth has to carry them over in another way.
  ZxSArray<ZxAnySolidFaceTessData> records;
  for (int i = 0; i < 12; ++i)  // grows at 5 and 10
  {
    records.Add(ZxAnySolidFaceTessData());
    records[i].colours.Add(std::uint8_t(i));
    records[i].faceNumber = std::uint32_t(i);
  }
  // Two more changes of capacity, up to 40 and then down to 20, both still large enough for the 12
  // records.
  records.SetCapacity(40);
  records.Reallocate(20);
  for (int i = 0; i < 12; ++i)
  {
    ASSERT_EQ(records[i].colours.GetCount(), 1u) << i;
    EXPECT_EQ(records[i].colours.GetData()[0], i);
    EXPECT_EQ(records[i].faceNumber, std::uint32_t(i));
  }
  // Copy construction does take the colours, unlike assignment.
  ZxAnySolidFaceTessData copy(records[3]);
  EXPECT_EQ(copy.colours.GetCount(), 1u);
}

TEST_F(TessDataModel, PoolDefaultsAndClear)
{
  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  EXPECT_EQ(pool->leadingInt0, -1);
  EXPECT_EQ(pool->leadingInt1, -1);
  EXPECT_EQ(pool->word, 0u);
  EXPECT_FALSE(pool->IsBorrowed());
  EXPECT_EQ(pool->GetOwner(), nullptr);
  EXPECT_TRUE(pool->IsKindOf(1000085));
  EXPECT_FALSE(pool->IsKindOf(1000086));
  // The returned value is the index of the first coordinate, so the second point gives 3 and not
  // 1.
  EXPECT_EQ(pool->AddPoint(1, 2, 3), 0u);
  EXPECT_EQ(pool->AddPoint(4, 5, 6), 3u);
  // Remembered to show that Clear empties the pool but keeps its storage for reuse.
  const std::uint32_t capacity = pool->GetCoordinates().GetCapacity();
  EXPECT_EQ(pool->Clear(), 0);
  EXPECT_EQ(pool->GetCoordinates().GetCount(), 0u);
  EXPECT_EQ(pool->GetCoordinates().GetCapacity(), capacity);

  ZxPtr<ZxNormalizedPoolOfPoints> normalized = new ZxNormalizedPoolOfPoints;
  EXPECT_TRUE(normalized->IsKindOf(1000086));
  // The derived pool answers to its own type number and to that of its base, while the plain pool
  // above answers only to its own of the two.
  EXPECT_TRUE(normalized->IsKindOf(1000085));
  normalized->AddPoint(1, 1, 1);
  normalized->GetNormalsForWriting().Add(0.0f);
  // Clear has to empty the normals along with the coordinates, or normals of old points would
  // remain.
  EXPECT_EQ(normalized->Clear(), 0);
  EXPECT_EQ(normalized->GetCoordinates().GetCount(), 0u);
  EXPECT_EQ(normalized->GetNormals().GetCount(), 0u);
}

TEST_F(TessDataModel, BorrowedCoordinatesAreNeverFreedNorGrownInPlace)
{
  ZxPtr<ZxStoredTessData> owner = new ZxStoredTessData;
  owner->AddPoint(1, 2, 3);
  owner->AddPoint(4, 5, 6);
  // The raw address serves later to prove that the owner's storage was neither moved nor replaced.
  float* storage = owner->points.GetData();
  {
    ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
    // Borrowing takes a reference on the owner, which keeps the storage alive as long as the pool
    // uses it.
    pool->BorrowCoordinates(storage, 6, owner.Get());
    EXPECT_TRUE(pool->IsBorrowed());
    EXPECT_EQ(owner->GetReferenceCount(), 2u);
    // GetPoint takes a coordinate index, so 3 is the second point (4, 5, 6).
    EXPECT_EQ(pool->GetPoint(3)[2], 6.0f);
  }
  // The pool is gone: the owner's storage is intact and the owner released once.
  EXPECT_EQ(owner->GetReferenceCount(), 1u);
  EXPECT_EQ(owner->points.GetData(), storage);
  EXPECT_EQ(owner->points.GetData()[4], 5.0f);

  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  pool->BorrowCoordinates(storage, 6, owner.Get());
  // Adding a point gives the pool coordinates of its own first; the owner's stay as they were.
  EXPECT_EQ(pool->AddPoint(7, 8, 9), 6u);
  EXPECT_FALSE(pool->IsBorrowed());
  // Once the pool has its own coordinates, it gives up its reference on the owner.
  EXPECT_EQ(owner->GetReferenceCount(), 1u);
  EXPECT_NE(pool->GetCoordinates().GetData(), storage);
  EXPECT_EQ(pool->GetCoordinates().GetCount(), 9u);
  EXPECT_EQ(pool->GetCoordinates().GetData()[1], 2.0f);
  EXPECT_EQ(owner->points.GetCount(), 6u);
}

TEST_F(TessDataModel, PoolBorrowingOnlyItsCoordinatesKeepsAndFreesItsOwnNormals)
{
  ZxPtr<ZxStoredTessData> owner = new ZxStoredTessData;
  owner->AddPoint(1, 2, 3);
  float* storage = owner->points.GetData();
  {
    ZxPtr<ZxNormalizedPoolOfPoints> pool = new ZxNormalizedPoolOfPoints;
    // The normals are filled before borrowing, so the pool then has its own normals next to
    // foreign coordinates. Whether to free or copy must therefore be decided for each array
    // separately.
    ZxTArray<float>& normals = pool->GetNormalsForWriting();
    for (float v : {0.0f, 0.0f, 1.0f})
      normals.Add(v);
    pool->BorrowCoordinates(storage, 3, owner.Get());
    EXPECT_TRUE(pool->IsBorrowed());
    ASSERT_EQ(pool->GetNormals().GetCount(), 3u);
    EXPECT_EQ(pool->GetNormals().GetData()[2], 1.0f);
    // Writing the normals copies the borrowed coordinates, never the pool's own normals away.
    const float* ownNormals = pool->GetNormals().GetData();
    // The returned reference is not needed. Asking for write access is what ends the borrowing.
    pool->GetNormalsForWriting();
    EXPECT_FALSE(pool->IsBorrowed());
    EXPECT_EQ(pool->GetNormals().GetData(), ownNormals);
    EXPECT_EQ(pool->GetCoordinates().GetData()[1], 2.0f);

    // Borrows again so that the pool is destroyed in the mixed state, where it must free its
    // normals but not the coordinates.
    pool->BorrowCoordinates(storage, 3, owner.Get());
  }
  // The fixture finds every block of the normals released, and the owner's storage untouched.
  EXPECT_EQ(owner->GetReferenceCount(), 1u);
  EXPECT_EQ(owner->points.GetData(), storage);
  EXPECT_EQ(storage[2], 3.0f);
}

TEST_F(TessDataModel, ContainerDefaults)
{
  ZxPtr<ZxStripe> stripe = new ZxStripe;
  EXPECT_EQ(stripe->indices.GetCount() + stripe->parameters.GetCount() + stripe->third.GetCount() +
              stripe->fourth.GetCount(),
            0u);
  EXPECT_EQ(stripe->dimension, 3);
  EXPECT_EQ(stripe->edgeId, -1);
  ZxPtr<ZxArrayOfStripes> stripes = new ZxArrayOfStripes;
  stripes->stripes.Add(stripe);
  EXPECT_EQ(stripe->GetReferenceCount(), 2u);
  // Dropping the last reference to the array destroys it, and with it the reference it held on the
  // stripe.
  stripes = nullptr;
  EXPECT_EQ(stripe->GetReferenceCount(), 1u);

  ZxPtr<ZxStoredTessData> stored = new ZxStoredTessData;
  EXPECT_EQ(stored->word0 + stored->word1 + stored->word2 + stored->word3, 0u);
  EXPECT_EQ(stored->pointer, nullptr);
  EXPECT_FALSE(stored->flag);
  EXPECT_EQ(stored->points.GetCount(), 0u);
  EXPECT_EQ(stored->shortValue, 0);
  EXPECT_TRUE(stored->IsKindOf(1000211));

  // Held through the base type, so the type checks below show that the dynamic type answers.
  ZxPtr<ZxStoredSTessData> solid = new ZxStoredArrayOfSolidFaceTessData;
  EXPECT_EQ(solid->shortValue, 32);
  EXPECT_FALSE(solid->flag0);
  EXPECT_FALSE(solid->flag1);
  EXPECT_EQ(solid->value, -1.0f);
  EXPECT_EQ(solid->normals.GetCount() + solid->entries.GetCount(), 0u);
  EXPECT_TRUE(solid->IsKindOf(1000215));
  EXPECT_TRUE(solid->IsKindOf(1000218));
  EXPECT_TRUE(solid->IsKindOf(1000211));
  // The two stored variants are told apart by their own numbers: this one is no 1000217, while the
  // raw one below is.
  EXPECT_FALSE(solid->IsKindOf(1000217));
  ZxPtr<ZxStoredSTessData> raw = new ZxStoredSRawTessData;
  EXPECT_TRUE(raw->IsKindOf(1000217));
  EXPECT_EQ(raw->shortValue, 32);
}

TEST_F(TessDataModel, ArrayOfTessDataHoldsItsPoolAndElements)
{
  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  ZxPtr<ZxTessData> face = new ZxSolidFaceTessData(pool.Get());
  {
    ZxPtr<ZxArrayOfTessData> array = new ZxArrayOfTessData;
    EXPECT_EQ(array->elements.GetCount(), 0u);
    EXPECT_TRUE(array->handle.IsNull());
    array->SetHandle(pool.Get());
    array->SetHandle(pool.Get());  // already held: no change
    // The three holders are the local pointer, the face built on the pool and the array. Setting
    // the same handle twice must not count twice.
    EXPECT_EQ(pool->GetReferenceCount(), 3u);
    array->elements.Add(face);
    // A null element is allowed in the list and must cause no trouble on destruction.
    array->elements.Add(ZxPtr<ZxTessData>());
    EXPECT_EQ(face->GetReferenceCount(), 2u);
    ZxPtr<ZxPoolOfPoints> other = new ZxPoolOfPoints;
    // Replacing the handle releases the old pool and takes a reference on the new one.
    array->SetHandle(other.Get());
    EXPECT_EQ(pool->GetReferenceCount(), 2u);
    EXPECT_EQ(other->GetReferenceCount(), 2u);
  }
  EXPECT_EQ(face->GetReferenceCount(), 1u);
  // The face still holds the pool, so two references remain after the array is gone.
  EXPECT_EQ(pool->GetReferenceCount(), 2u);
}

TEST_F(TessDataModel, PolyBrepCopySharesThePoolAndOwnsItsArrays)
{
  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  pool->AddPoint(0, 0, 0);
  ZxPtr<ZxPolyBrepData> source = new ZxPolyBrepData(pool.Get(), 0.25);
  EXPECT_EQ(pool->GetReferenceCount(), 2u);
  EXPECT_EQ(source->tolerance, 0.25);
  EXPECT_FALSE(source->flag);
  EXPECT_EQ(source->GetContentMask(), 0u);
  source->flag = true;
  source->tag = Tag(5);
  source->triangles.Add(ZxTriangle());
  source->ranges.Add(ZxTriangleRange());

  // Clone copies the arrays, tolerance and flag but shares the pool, so points added through
  // either object show up in both. The tag stays at its zero default.
  ZxPtr<ZxPolyBrepData> copy = source->Clone();
  ASSERT_FALSE(copy.IsNull());
  EXPECT_EQ(copy->GetReferenceCount(), 1u);
  EXPECT_EQ(copy->pool.Get(), pool.Get());
  EXPECT_EQ(pool->GetReferenceCount(), 3u);
  EXPECT_EQ(copy->tolerance, 0.25);
  EXPECT_TRUE(copy->flag);
  EXPECT_EQ(copy->tag.words[0], 0u);  // not copied
  EXPECT_EQ(copy->triangles.GetCount(), 1u);
  EXPECT_EQ(copy->ranges.GetCount(), 1u);

  copy->triangles.Add(ZxTriangle());  // own arrays
  EXPECT_EQ(source->triangles.GetCount(), 1u);
  copy->pool->AddPoint(1, 1, 1);  // the same pool
  EXPECT_EQ(source->pool->GetPointCount(), 2u);

  ZxPolyBrepData* own = nullptr;
  // MakeCopy goes further than Clone and gives the copy its own pool. It returns 0 on success and
  // hands back a raw pointer, which goes straight into a counted pointer so that it gets released.
  ASSERT_EQ(source->MakeCopy(own), 0);
  ZxPtr<ZxPolyBrepData> independent = own;
  EXPECT_NE(independent->pool.Get(), pool.Get());
  // The two points are the original one and the one added through the clone.
  EXPECT_EQ(independent->pool->GetPointCount(), 2u);
  independent->pool->AddPoint(2, 2, 2);
  EXPECT_EQ(pool->GetPointCount(), 2u);

  // A null pool is accepted and simply stays null.
  ZxPtr<ZxPolyBrepData> withoutPool = new ZxPolyBrepData(nullptr, 1.0);
  EXPECT_TRUE(withoutPool->pool.IsNull());
}

TEST_F(TessDataModel, GraphicParametersDefaultsAndSharedHandles)
{
  ZxPtr<ZxGraphicParameters> p = new ZxGraphicParameters;
  EXPECT_EQ(p->diagonalDivisor, 600.0);
  // The default box is inverted, with a minimum of 1 above a maximum of -1, which is how an unset
  // box is recognised.
  EXPECT_FALSE(p->box.IsValid());
  EXPECT_EQ(p->box.min.x, 1.0);
  EXPECT_EQ(p->box.max.x, -1.0);
  EXPECT_EQ(p->chordHeight, 0.0);
  EXPECT_EQ(p->angularDeflection, 40.0);
  EXPECT_EQ(p->value2, 10.0);
  EXPECT_EQ(p->value3, 0.5);
  EXPECT_EQ(p->int0, 0);
  EXPECT_EQ(p->int1, 1);
  EXPECT_FALSE(p->flag0);
  EXPECT_FALSE(p->flag1);
  EXPECT_TRUE(p->handle0.IsNull());
  EXPECT_TRUE(p->handle2.IsNull());
  // The constructor creates an empty output list, so a new object can be used without setting one.
  ASSERT_FALSE(p->output.IsNull());
  EXPECT_EQ(p->output->GetReferenceCount(), 1u);
  EXPECT_EQ(p->output->elements.GetCount(), 0u);

  ZxPtr<ZxStripe> a = new ZxStripe, c = new ZxStripe;
  p->handle0 = a;
  p->handle2 = c;
  p->chordHeight = 0.1;
  {
    // The copy shares the output list and both handles, so results added through one object are
    // visible through the other. Each shared object gains exactly one reference.
    ZxPtr<ZxGraphicParameters> copy = new ZxGraphicParameters(*p);
    EXPECT_EQ(copy->chordHeight, 0.1);
    EXPECT_EQ(copy->output.Get(), p->output.Get());
    EXPECT_EQ(p->output->GetReferenceCount(), 2u);
    EXPECT_EQ(a->GetReferenceCount(), 3u);
    EXPECT_EQ(c->GetReferenceCount(), 3u);
  }
  EXPECT_EQ(p->output->GetReferenceCount(), 1u);
  // The local pointer and the handle of the original remain as holders.
  EXPECT_EQ(a->GetReferenceCount(), 2u);
  EXPECT_EQ(c->GetReferenceCount(), 2u);
}

TEST_F(TessDataModel, TessellationPointerKindsAndPointCount)
{
  ZxPtr<ZxStoredTessData> data = new ZxStoredTessData;
  for (int i = 0; i < 7; ++i)
    data->points.Add(float(i));  // seven floats: two whole points
  ZxPtr<ZxAnyTessData> held = data;
  ZxPtr<ZxAnyTessDataPointer> pointer = new ZxAnyTessDataPointer(held, 2);
  // The holders are the two local pointers and the new tessellation pointer.
  EXPECT_EQ(data->GetReferenceCount(), 3u);
  EXPECT_EQ(pointer->face, 2);
  EXPECT_EQ(pointer->GetType(), 1000222);
  EXPECT_TRUE(pointer->IsKindOf(1000222));
  EXPECT_TRUE(pointer->IsKindOf(1000040));
  EXPECT_FALSE(pointer->IsKindOf(1000085));
  // The count is a whole division: seven floats hold two points, and the last float is ignored.
  EXPECT_EQ(GetAnyTessPointCount(pointer.Get()), 2u);
  EXPECT_EQ(GetAnyTessPointCount(nullptr), 0u);
  // Created without data, so both a null argument and a pointer with nothing behind it count as
  // zero points.
  ZxAnyTessDataPointer empty;
  EXPECT_EQ(empty.face, -1);
  EXPECT_EQ(GetAnyTessPointCount(&empty), 0u);
  pointer = nullptr;
  EXPECT_EQ(data->GetReferenceCount(), 2u);
}

TEST_F(TessDataModel, PointTakesItsCoordinateBlock)
{
  // The point keeps this very block instead of copying it, as the equal addresses below show. The
  // test therefore must not free it.
  double* block = ZxPoint::NewCoordinateBlock(1.5, 2.5, 3.5);
  ZxPtr<ZxPoint> point = new ZxPoint(block);
  EXPECT_EQ(point->GetCoordinates(), block);
  EXPECT_EQ(point->GetGraphicAttribute(), nullptr);
  EXPECT_EQ(point->GetPlacement(), nullptr);
  EXPECT_TRUE(point->IsKindOf(1000051));
}
