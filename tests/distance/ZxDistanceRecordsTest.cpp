// The records of a distance request: parameters, band parameters, candidate arrays and results.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/model/ZxPoint.h>

#include "distance/ZxDistanceArrays.h"
#include "distance/ZxDistanceParameters.h"
#include "distance/ZxDistanceResult.h"
#include "ZxTestMemory.h"

namespace
{
// Shared by the parameter test and the band test, so the band inside a parameter record and a band
// built alone must have the same defaults. Exact comparison holds because the defaults are stored
// constants, not computed values.
void ExpectDefaultBand(const ZxGDBandParam& band)
{
  EXPECT_EQ(band.BandMin, 100.0);
  // With DBL_MAX as upper limit the default band has no practical upper end: each finite distance
  // from 100 up falls below it.
  EXPECT_EQ(band.BandMax, DBL_MAX);
  EXPECT_EQ(band.RefineLength, 10.0);
  EXPECT_EQ(band.Tolerance, 0.001);
  EXPECT_EQ(band.Epsilon, 1e-12);
  EXPECT_EQ(band.InnerColor, ZxRgbColor(255.0f, 0.0f, 0.0f));
  EXPECT_EQ(band.BandColor, ZxRgbColor(0.0f, 0.0f, 255.0f));
  EXPECT_EQ(band.OuterColor, ZxRgbColor(128.0f, 128.0f, 128.0f));
  EXPECT_EQ(band.InnerTransparency, 250);
  EXPECT_EQ(band.BandTransparency, 250);
  EXPECT_EQ(band.OuterTransparency, 250);
  EXPECT_FALSE(band.VertexColors);
}

// Fills only the fields that the sorting, counting and face index checks read; the triangle
// indices and points keep the record's own defaults. The bound comes first and the distance
// second, two doubles that are easily exchanged in a call.
ZxFacePairDistance Record(double lowerBound, double distance, std::uint8_t flags, int faceA, int faceB)
{
  ZxFacePairDistance record;
  record.lowerBound = lowerBound;
  record.distance = distance;
  record.flags = flags;
  record.faceA = faceA;
  record.faceB = faceB;
  return record;
}
} // namespace

TEST(ZxDistanceParameters, BothConstructorsGiveTheirDefaults)
{
  // Only the safety distance and the contact limit differ between the two constructors, so only
  // they are columns here. Each other expectation in the loop is shared by both cases.
  struct Case
  {
    const char* name;
    ZxDistanceParameters parameters;
    double safety;
    double contact;
  };
  // Made-up addresses with no object behind them: the constructor may store them but must not
  // dereference them.
  const auto* pointer1 = reinterpret_cast<const ZxAnyTessDataPointer*>(0x10);
  const auto* pointer2 = reinterpret_cast<const ZxAnyTessDataPointer*>(0x20);
  // The tolerance 0.001 passed to the second constructor equals the first one's default, so one
  // check serves both. Its last argument, false, is not the minimize flag: Minimize() is expected
  // to be true in both cases.
  Case cases[] = {{"first", ZxDistanceParameters(), 0.2, 0.1},
                  {"second", ZxDistanceParameters(0.001, pointer1, pointer2, false), -1.0, 0.0}};
  for (Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZxDistanceParameters& p = c.parameters;
    EXPECT_EQ(p.ToleranceForCalculation(), 0.001);
    EXPECT_TRUE(p.Minimize());
    EXPECT_EQ(p.OptDistance(), nullptr);
    EXPECT_EQ(p.OptVectors(), nullptr);
    EXPECT_FALSE(p.Swap12());
    EXPECT_FALSE(p.TestParallelLines());
    EXPECT_EQ(p.PrecisionType(), 1);
    EXPECT_EQ(p.FaceIndex1(), -1);
    EXPECT_EQ(p.FaceIndex2(), -1);
    // Starts at a value other than DBL_MAX to show that ClearanceLimit writes its output even when
    // it returns false.
    double limit = 0.0;
    EXPECT_FALSE(p.ClearanceLimit(limit));
    EXPECT_EQ(limit, DBL_MAX);
    EXPECT_FALSE(p.CheckDistanceBand());
    ExpectDefaultBand(p.DistanceBandParam());
    EXPECT_EQ(p.GetBrepBoxes1(), nullptr);
    EXPECT_EQ(p.GetBrepBoxes2(), nullptr);
    EXPECT_EQ(p.GetUnitModel(), 1.0);
    EXPECT_EQ(p.GetScaleModel(), 1.0);
    EXPECT_FALSE(p.CheckCollisionDistances());
    EXPECT_EQ(p.SafetyDistance(), c.safety);
    EXPECT_EQ(p.ContactLimit(), c.contact);
    EXPECT_EQ(p.GlobalTessError(), 0.0);
    EXPECT_TRUE(p.StopComputeRealIfUnderRealTolerance());
  }
}

TEST(ZxDistanceParameters, SettersStoreTheirMembersAndFaceIndicesFollowTheSwap)
{
  ZxDistanceParameters p(0.5);
  p.SetFaceIndex1(3);
  p.SetFaceIndex2(7);
  EXPECT_EQ(p.FaceIndex1(), 3);
  EXPECT_EQ(p.FaceIndex2(), 7);
  // The indices were stored before the swap and are exchanged when read: after 3 and 7 were set,
  // FaceIndex1 gives 7 and FaceIndex2 gives 3.
  p.SetSwap12(true);
  EXPECT_EQ(p.FaceIndex1(), 7);
  EXPECT_EQ(p.FaceIndex2(), 3);

  // Zero is a valid limit, so whether a limit is set cannot be deduced from its value. The start
  // value -5 shows that the output is overwritten.
  p.SetCheckClearanceLimit(0.0);
  double limit = -5.0;
  EXPECT_TRUE(p.ClearanceLimit(limit));
  EXPECT_EQ(limit, 0.0);

  p.SetPrecisonType(0);
  p.SetTestParallelLines(true);
  p.SetModelFileUnit(25.4);
  p.SetModelFileScale(0.5);
  const ZxDistanceParameters copy(p);
  EXPECT_EQ(copy.PrecisionType(), 0);
  EXPECT_TRUE(copy.TestParallelLines());
  EXPECT_EQ(copy.ToleranceForCalculation(), 0.5);
  EXPECT_TRUE(copy.Swap12());
  // The target starts with unit 1.0, scale 1.0 and no limit, so the values read below can only
  // have come through the copy and then the assignment.
  ZxDistanceParameters assigned;
  assigned = copy;
  EXPECT_EQ(assigned.GetUnitModel(), 25.4);
  EXPECT_EQ(assigned.GetScaleModel(), 0.5);
  EXPECT_TRUE(assigned.ClearanceLimit(limit));
}

// The first distance becomes the refine length, the second the band minimum and the third the
// maximum. Unlike the ZxGDBandParam constructor, the setter does not order the limits: the second
// case keeps a minimum of 3 above a maximum of 2.
TEST(ZxDistanceParameters, BandSetterKeepsTheOrderReceived)
{
  const ZxRgbColor c1(1.0f, 2.0f, 3.0f), c2(4.0f, 5.0f, 6.0f), c3(7.0f, 8.0f, 9.0f);
  struct Case
  {
    double d1, d2, d3;
  } cases[] = {{5.0, 1.0, 2.0}, {5.0, 3.0, 2.0}};
  for (const Case& c : cases)
  {
    ZxDistanceParameters p;
    // The band check is switched off here, yet the distances, colours and transparencies must
    // still be stored. The collision setter behaves differently and drops its values when its
    // check is off.
    p.SetCheckDistanceBand(false, c.d1, c.d2, c.d3, c1, c2, c3, 10, 20, 30);
    const ZxGDBandParam& band = p.DistanceBandParam();
    EXPECT_FALSE(p.CheckDistanceBand());
    EXPECT_EQ(band.RefineLength, c.d1);
    EXPECT_EQ(band.BandMin, c.d2);
    EXPECT_EQ(band.BandMax, c.d3);
    EXPECT_EQ(band.InnerColor, c1);
    EXPECT_EQ(band.BandColor, c2);
    EXPECT_EQ(band.OuterColor, c3);
    EXPECT_EQ(band.InnerTransparency, 10);
    EXPECT_EQ(band.BandTransparency, 20);
    EXPECT_EQ(band.OuterTransparency, 30);
    // The setter has no argument for these two, so they must keep their defaults.
    EXPECT_EQ(band.Tolerance, 0.001);
    EXPECT_EQ(band.Epsilon, 1e-12);
  }
}

TEST(ZxDistanceParameters, CollisionSetterWritesValuesOnlyWhenChecked)
{
  ZxDistanceParameters p;
  // With the check off, all four remaining arguments are ignored, including the last: the stop
  // flag stays true although false is passed.
  p.SetCheckCollisionDistances(false, 1.0, 2.0, 3.0, false);
  EXPECT_FALSE(p.CheckCollisionDistances());
  EXPECT_EQ(p.SafetyDistance(), 0.2);
  EXPECT_EQ(p.ContactLimit(), 0.1);
  EXPECT_EQ(p.GlobalTessError(), 0.0);
  EXPECT_TRUE(p.StopComputeRealIfUnderRealTolerance());
  p.SetCheckCollisionDistances(true, 1.0, 2.0, 3.0, false);
  EXPECT_TRUE(p.CheckCollisionDistances());
  EXPECT_EQ(p.SafetyDistance(), 1.0);
  EXPECT_EQ(p.ContactLimit(), 2.0);
  EXPECT_EQ(p.GlobalTessError(), 3.0);
  EXPECT_FALSE(p.StopComputeRealIfUnderRealTolerance());
}

TEST(ZxGDBandParam, ConstructorOrdersTheLimitsAndCopiesEveryField)
{
  ExpectDefaultBand(ZxGDBandParam());
  // The limits arrive as 200 and 50 and are exchanged, so BandMin is 50 and BandMax 200. The other
  // three arguments keep their places.
  const ZxGDBandParam exchanged(200.0, 50.0, 5.0, 0.01, 1e-9);
  EXPECT_EQ(exchanged.BandMin, 50.0);
  EXPECT_EQ(exchanged.BandMax, 200.0);
  EXPECT_EQ(exchanged.RefineLength, 5.0);
  EXPECT_EQ(exchanged.Tolerance, 0.01);
  EXPECT_EQ(exchanged.Epsilon, 1e-9);
  const ZxGDBandParam equal(7.0, 7.0);
  EXPECT_EQ(equal.BandMin, 7.0);
  EXPECT_EQ(equal.BandMax, 7.0);

  // Five different numbers, so that a copy which mixes up two of the fields is noticed.
  ZxGDBandParam source(1.0, 2.0, 3.0, 4.0, 5.0);
  source.InnerColor = ZxRgbColor(9.0f, 8.0f, 7.0f);
  source.BandTransparency = 3;
  source.VertexColors = true;
  ZxGDBandParam target;
  target = source;
  // Self-assignment must leave the fields as they are; the copy made next reads them back.
  target = target;
  const ZxGDBandParam copy(target);
  EXPECT_EQ(copy.BandMin, 1.0);
  EXPECT_EQ(copy.BandMax, 2.0);
  EXPECT_EQ(copy.RefineLength, 3.0);
  EXPECT_EQ(copy.Tolerance, 4.0);
  EXPECT_EQ(copy.Epsilon, 5.0);
  EXPECT_EQ(copy.InnerColor, ZxRgbColor(9.0f, 8.0f, 7.0f));
  EXPECT_EQ(copy.BandTransparency, 3);
  EXPECT_TRUE(copy.VertexColors);
}

TEST(ZxArrayOfDistances, KindsSizesAndDefaultRecords)
{
  const ZxFacePairDistance record;
  EXPECT_EQ(record.lowerBound, DBL_MAX);
  EXPECT_EQ(record.distance, DBL_MAX);
  EXPECT_EQ(record.faceA, -1);
  EXPECT_EQ(record.faceB, -1);
  EXPECT_EQ(record.flags, 0);
  EXPECT_EQ(record.triA, -1);
  EXPECT_EQ(record.triB, -1);
  EXPECT_EQ(record.pointA, ZxgVector3d());
  EXPECT_EQ(record.pointB, ZxgVector3d());

  const ZxDistanceArray base;
  // The 5 is a requested count, not a size: the array still starts empty, as the Size() check in
  // the loop shows.
  const ZxArrayOfDistances array(5);
  const ZxArrayOfDistancesPoly poly;
  // Read through base pointers, so the kind has to come from the object itself and not from the
  // static type.
  const ZxDistanceArray* arrays[] = {&base, &array, &poly};
  const int polyKinds[] = {0, 0, 1};
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(arrays[i]->IsPoly(), polyKinds[i]);
    EXPECT_EQ(arrays[i]->Size(), 0u);
  }
  EXPECT_EQ(array.GetRequestedCount(), 5u);
  EXPECT_EQ(poly.GetRequestedCount(), 1u);
  EXPECT_EQ(array.CountMeasured(), 0u);
  // In an empty array index 0 is already out of range, and it must raise the same assertion as a
  // negative index.
  EXPECT_THROW(array[0], ZxStrongAssertFailed);
  EXPECT_THROW(array[-1], ZxStrongAssertFailed);
}

TEST(ZxArrayOfDistances, SortsCountsAndFaceIndices)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ZxArrayOfDistances array(1);
  array.SortByDistance();  // empty: nothing happens
  // Each faceB is its faceA plus 10, which identifies a record after sorting and shows that whole
  // records move. NaN appears in both sort keys, and DBL_MAX stands for a distance not measured.
  const ZxFacePairDistance records[] = {Record(4.0, DBL_MAX, 3, 0, 10), Record(nan, 2.0, 5, 1, 11),
                                        Record(1.0, nan, 5, 2, 12),     Record(9.0, 0.5, 9, 3, 13),
                                        Record(2.0, 1.0, 4, 4, 14),     Record(nan, 3.0, 2, 5, 15)};
  for (const ZxFacePairDistance& r : records)
    array.Records().Add(r);
  EXPECT_EQ(array.Size(), 6u);
  // Measured bit: flags 5, 5, 4 (9 is 8 + 1, not measured).
  EXPECT_EQ(array.CountMeasured(), 3u);

  // NaN compares false with everything, so a plain less-than would not give a valid sort order.
  // The sort must place both NaN bounds last; their order relative to each other is not checked.
  array.SortByLowerBound();
  const double lowerBounds[] = {1.0, 2.0, 4.0, 9.0};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(array[i].lowerBound, lowerBounds[i]);
  EXPECT_TRUE(std::isnan(array[4].lowerBound));
  EXPECT_TRUE(std::isnan(array[5].lowerBound));

  // DBL_MAX is still a number and comes before NaN: an unmeasured record takes slot 4 and the NaN
  // record slot 5.
  array.SortByDistance();
  const double distances[] = {0.5, 1.0, 2.0, 3.0, DBL_MAX};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(array[i].distance, distances[i]);
  EXPECT_TRUE(std::isnan(array[5].distance));

  // Flags 3, 5, 5 and 9 contain bit 1, while 4 and 2 do not, so the four kept records must fill
  // slots 0 to 3.
  array.SortByKept();
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ((array[i].flags & ZxFacePairKept) != 0, i < 4) << i;

  ZxTArray<int> faces;
  // A stale entry: the count of 6 below, not 7, shows that CollectFaceIndices replaces the
  // contents of the list and does not append. Entry i then belongs to record i in the current
  // order.
  faces.Add(99);
  array.CollectFaceIndices(true, faces);
  ASSERT_EQ(faces.GetCount(), 6u);
  ZxTArray<int> facesB;
  array.CollectFaceIndices(false, facesB);
  ASSERT_EQ(facesB.GetCount(), 6u);
  for (int i = 0; i < 6; ++i)
  {
    EXPECT_EQ(faces[i], array[i].faceA);
    EXPECT_EQ(facesB[i], array[i].faceB);
    EXPECT_EQ(facesB[i], faces[i] + 10);
  }
}

TEST(ZxArrayOfDistances, CopyAndAssignmentKeepTheirCapacities)
{
  ZxArrayOfDistances source(5);
  // Capacity 10 for three records, so that the copy shows whether it takes over the capacity or
  // only the count.
  source.Records().SetCapacity(10);
  for (int i = 0; i < 3; ++i)
    source.Records().Add(Record(i, i, 5, i, i));
  const ZxArrayOfDistances copy(source);
  EXPECT_EQ(copy.GetRequestedCount(), 5u);
  EXPECT_EQ(copy.Size(), 3u);
  EXPECT_EQ(copy.Records().GetCapacity(), 10u);
  // The spare slots hold default records.
  EXPECT_EQ(copy.Records().GetData()[9].lowerBound, DBL_MAX);
  EXPECT_EQ(copy[2].faceA, 2);

  ZxArrayOfDistances small(1);
  // Assignment differs from copy construction: the target had no room and gets space for exactly
  // the 3 records, not the source's 10. The requested count comes along.
  small = source;
  EXPECT_EQ(small.Records().GetCapacity(), 3u);
  EXPECT_EQ(small.GetRequestedCount(), 5u);
  ZxArrayOfDistances one(1);
  one.Records().Add(Record(0, 0, 5, 0, 0));
  // One record fits in the existing storage, so the capacity stays 3.
  small = one;
  EXPECT_EQ(small.Size(), 1u);
  EXPECT_EQ(small.Records().GetCapacity(), 3u);
  // Assigning an empty array releases the storage altogether instead of keeping it for reuse.
  small = ZxArrayOfDistances(1);
  EXPECT_EQ(small.Size(), 0u);
  EXPECT_EQ(small.Records().GetData(), nullptr);
}

TEST(ZxDistanceResult, DefaultsAccessorsAndSharedHandles)
{
  // Created before the inner scope, so every handle and result in it is gone when the balance is
  // read at the end.
  const ZxTestMemoryBalance balance;
  {
    const ZxDistanceResult empty;
    EXPECT_EQ(empty.Result(), 0.0);
    EXPECT_TRUE(empty.Result1().IsNull());
    EXPECT_TRUE(empty.Result2().IsNull());
    EXPECT_TRUE(empty.BandResult1().IsNull());
    EXPECT_TRUE(empty.BandResult2().IsNull());
    EXPECT_TRUE(empty.CollisionResult().IsNull());
    EXPECT_TRUE(empty.IsClearanceRespected());

    ZxPtr<ZxRepresentationItem> a(ZxPoint::Create(1, 2, 3));
    ZxPtr<ZxRepresentationItem> b(ZxPoint::Create(4, 5, 6));
    ZxPtr<ZxCollisionDistanceResult> collision(new ZxCollisionDistanceResult());
    ZxDistanceResult result(2.5, a, b, collision);
    result.SetClearanceNotRespected(true);
    result.SetBandResult1(b);
    // The argument refers to the very handle being replaced; the count of b must come out
    // unchanged.
    result.SetBandResult1(result.BandResult1());
    EXPECT_EQ(a->GetReferenceCount(), 2u);
    // One reference from the handle b, one as second witness and one as first band result.
    EXPECT_EQ(b->GetReferenceCount(), 3u);
    {
      const ZxDistanceResult copy(result);
      EXPECT_EQ(copy.Result(), 2.5);
      EXPECT_EQ(copy.Result1(), a);
      EXPECT_FALSE(copy.IsClearanceRespected());
      EXPECT_EQ(a->GetReferenceCount(), 3u);
      ZxDistanceResult assigned;
      assigned = copy;
      assigned = assigned;
      EXPECT_EQ(assigned.BandResult1(), b);
      EXPECT_EQ(assigned.CollisionResult(), collision);
      // The 3 references from before, plus two for the copy and two for the assigned result, since
      // each holds b twice. Self-assignment adds none.
      EXPECT_EQ(b->GetReferenceCount(), 7u);
    }
    EXPECT_EQ(a->GetReferenceCount(), 2u);
    EXPECT_EQ(b->GetReferenceCount(), 3u);
    result.Result() = 4.0;
    EXPECT_EQ(result.Result(), 4.0);
  }
  EXPECT_EQ(balance.ObjectsLeft(), 0);
}

TEST(ZxDistanceResult, ArraysGrowBySharedRuleAndAppendTheirOwnElements)
{
  const ZxTestMemoryBalance balance;
  {
    ZxSArray<ZxDistanceResult> results;
    ZxPtr<ZxRepresentationItem> a(ZxPoint::Create(0, 0, 0));
    // Capacity after each of the first six additions: the first reserves 5 slots and the sixth
    // raises that to 10.
    const std::uint32_t capacities[] = {5, 5, 5, 5, 5, 10};
    for (int i = 0; i < 6; ++i)
    {
      results.Add(ZxDistanceResult(i, a, nullptr));
      EXPECT_EQ(results.GetCapacity(), capacities[i]);
    }
    for (int i = 6; i < 50; ++i)
      results.Add(ZxDistanceResult(i, a, nullptr));
    EXPECT_EQ(results.GetCapacity(), 50u);
    // The 51st appends an element of the array itself while it grows.
    results.Add(results[10]);
    EXPECT_EQ(results.GetCapacity(), 55u);
    // The argument lay in the old storage, so its value must be taken before that storage is
    // released.
    EXPECT_EQ(results[50].Result(), 10.0);
    EXPECT_EQ(results[50].Result1(), a);
    // 51 elements hold one reference each and the handle a holds one; the temporaries passed to
    // Add leave none behind.
    EXPECT_EQ(a->GetReferenceCount(), 52u);

    ZxSArray<ZxDistanceResult> five;
    for (int i = 0; i < 5; ++i)
      five.Add(ZxDistanceResult(i));
    ZxSArray<ZxDistanceResult> three;
    for (int i = 0; i < 3; ++i)
      three.Add(ZxDistanceResult(10 + i, a));
    // Three elements fit in the five slots, so the storage is reused and the count drops to 3.
    // Assigning an empty array below gives the storage back.
    five = three;
    EXPECT_EQ(five.GetCount(), 3u);
    EXPECT_EQ(five.GetCapacity(), 5u);
    EXPECT_EQ(five[2].Result(), 12.0);
    five = ZxSArray<ZxDistanceResult>();
    EXPECT_EQ(five.GetCapacity(), 0u);
    const ZxSArray<ZxDistanceResult> copy(results);
    EXPECT_EQ(copy.GetCapacity(), 55u);
    EXPECT_EQ(copy.GetCount(), 51u);
  }
  EXPECT_EQ(balance.ObjectsLeft(), 0);
}

TEST(ZxGraphDistanceBandFaceResult, RealFirstDistanceAndSharedBoxes)
{
  const ZxTestMemoryBalance balance;
  {
    ZxGraphDistanceBandFaceResult result;
    EXPECT_EQ(result.ArrayOfDistances().GetRequestedCount(), 1u);
    EXPECT_EQ(result.FirstDistance(), DBL_MAX);
    EXPECT_EQ(result.Boxes1(), nullptr);
    // A failed query must leave the output alone, unlike ClearanceLimit, which writes DBL_MAX.
    double d = -7.0;
    EXPECT_FALSE(result.GetRealFirstDistance(d));
    EXPECT_EQ(d, -7.0);
    // Bit 8 must be set and bit 1 clear: 5 lacks bit 8, 9 has both, and only 8 succeeds.
    const std::uint8_t flags[] = {5, 9, 8};
    const bool exact[] = {false, false, true};
    result.ArrayOfDistances().Records().Add(Record(0.25, 0.5, 0, 0, 0));
    for (int i = 0; i < 3; ++i)
    {
      result.ArrayOfDistances()[0].flags = flags[i];
      EXPECT_EQ(result.GetRealFirstDistance(d), exact[i]);
    }
    // The value delivered is the record's lower bound, 0.25, not its distance, 0.5.
    EXPECT_EQ(d, 0.25);

    // Box records handed to a result are shared by its copies: each copy destroyed alone leaves
    // the others' records alive.
    result.SetBoxes1(new ZxMemoryManageableObject());
    result.SetBoxes2(new ZxMemoryManageableObject());
    {
      ZxCollisionDistanceResult collision;
      EXPECT_EQ(collision.CollisionKind(), 0);
      // Assigns only the base part of the collision result; the copy made from it must then share
      // the same box records.
      static_cast<ZxGraphDistanceBandFaceResult&>(collision) = result;
      const ZxCollisionDistanceResult copy(collision);
      EXPECT_EQ(copy.Boxes1(), result.Boxes1());
      EXPECT_EQ(copy.ArrayOfDistances().Size(), 1u);
    }
    // The collision result and its copy have given up their references, leaving the one held by
    // result.
    EXPECT_EQ(result.Boxes1()->GetReferenceCount(), 1u);
  }
  EXPECT_EQ(balance.ObjectsLeft(), 0);
}
