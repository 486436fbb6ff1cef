/*
 * Exercises steps, points, transformations and representation items: what a copy owns, which type
 * ids an object answers to, how points are mapped, and how placements and tessellation data are
 * shared. Objects made with new go straight to a ZxPtr or a setter, and the reference counts read
 * afterwards show who holds them. Tests that open with a MemoryGuard also check that the live
 * counters return to their starting values.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include <zx/base/ZxgMemory.h>
#include <zx/model/ZxPoint.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/model/ZxStep.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/tess/ZxAnyTessData.h>

namespace
{
// Compares the numbers of live objects and raw blocks at its construction and destruction. Locals
// are destroyed in reverse order, so it has to be declared first in a test: then it looks only
// after the smart pointers below it have let go.
class MemoryGuard
{
public:
  MemoryGuard() : m_before(ZxgGetMemoryCounters()) {}
  ~MemoryGuard()
  {
    const ZxgMemoryCounters after = ZxgGetMemoryCounters();
    EXPECT_EQ(after.objects, m_before.objects);
    EXPECT_EQ(after.rawBlocks, m_before.rawBlocks);
  }

private:
  ZxgMemoryCounters m_before;
};

// The tolerance absorbs rounding, such as the cosine of pi / 2 not coming out as exactly 0.
void ExpectPoint(const double p[3], double x, double y, double z)
{
  EXPECT_NEAR(p[0], x, 1e-12);
  EXPECT_NEAR(p[1], y, 1e-12);
  EXPECT_NEAR(p[2], z, 1e-12);
}
} // namespace

TEST(ModelStep, AssignmentGivesTheTargetItsOwnAttributeCopy)
{
  ZxStep source;
  ZxGraphicAttribute attribute;
  attribute.styleIndex = 7;
  source.SetGraphicAttribute(&attribute);

  ZxStep target;
  target = source;
  ASSERT_NE(target.GetGraphicAttribute(), nullptr);
  // Different pointers with equal content show a deep copy; a shared record would be at risk as
  // soon as either step went away.
  EXPECT_NE(target.GetGraphicAttribute(), source.GetGraphicAttribute());
  EXPECT_EQ(target.GetGraphicAttribute()->styleIndex, 7);
  // The test sets only styleIndex, so these two values have to be in place without its help.
  EXPECT_EQ(target.GetGraphicAttribute()->word0, 0xFFFF);
  EXPECT_EQ(target.GetGraphicAttribute()->word2, 1);

  // The address is compared, not just the content: an assignment that dropped the old record
  // before reading the source would lose it when both are the same object.
  const ZxGraphicAttribute* before = target.GetGraphicAttribute();
  target = target;  // self-assignment keeps the record
  EXPECT_EQ(target.GetGraphicAttribute(), before);

  ZxStep empty;
  target = empty;  // a source without record leaves none
  EXPECT_EQ(target.GetGraphicAttribute(), nullptr);

  ZxStep copy(source);
  ASSERT_NE(copy.GetGraphicAttribute(), nullptr);
  EXPECT_NE(copy.GetGraphicAttribute(), source.GetGraphicAttribute());
}

TEST(ModelStep, NameIsCopiedWithTheEntity)
{
  ZxStep a;
  EXPECT_EQ(a.GetName(), nullptr);
  a.SetName(ZxString(L"bracket"));
  // The copy constructor and the assignment are separate paths, so each gets its own target.
  ZxStep b(a), c;
  c = a;
  EXPECT_STREQ(b.GetName(), L"bracket");
  EXPECT_STREQ(ZxStep::GetName(&c), L"bracket");
  EXPECT_EQ(ZxStep::GetName(nullptr), nullptr);
}

TEST(ModelStep, AssignmentKeepsTheTargetsReferenceCount)
{
  MemoryGuard guard;
  ZxPtr<ZxStep> a = new ZxStep;
  ZxPtr<ZxStep> a2 = a;
  ZxStep b;
  *a = b;
  // Assignment copies content, not ownership. No ZxPtr holds b, so taking over its count would let
  // the object die while a and a2 still point to it.
  EXPECT_EQ(a->GetReferenceCount(), 2u);
}

TEST(ModelPoint, KindsAndOwnedCoordinates)
{
  MemoryGuard guard;
  ZxPtr<ZxPoint> point = ZxPoint::Create(1.0, 2.0, 3.0);
  ASSERT_FALSE(point.IsNull());
  ExpectPoint(point->GetCoordinates(), 1.0, 2.0, 3.0);
  // GetType gives the most derived id, while IsKindOf also accepts the ids of the base classes.
  // 1000061 is what the Cartesian transformation answers to further down, so a point has to refuse
  // it.
  EXPECT_EQ(point->GetType(), 1000051);
  EXPECT_TRUE(point->IsKindOf(1000051));
  EXPECT_TRUE(point->IsKindOf(1000040));
  EXPECT_TRUE(point->IsKindOf(ZxTypeId_RepresentationItem));
  EXPECT_TRUE(point->IsKindOf(ZxTypeId_Step));
  EXPECT_FALSE(point->IsKindOf(1000066));
  EXPECT_FALSE(point->IsKindOf(1000061));
  EXPECT_EQ(point->GetGraphicAttribute(), nullptr);
  EXPECT_FALSE(point->HasPlacement());

  // The constructor takes over this block instead of copying from it: GetCoordinates returns the
  // same address, and the test does not free it. A stack array would not do here.
  double* block = static_cast<double*>(::operator new(3 * sizeof(double)));
  block[0] = 4.0;
  block[1] = 5.0;
  block[2] = 6.0;
  ZxPtr<ZxPoint> made = new ZxPoint(block);
  EXPECT_EQ(made->GetCoordinates(), block);
}

TEST(ModelTransformation, DefaultIsTheIdentity)
{
  ZxCartesianTransformation3d t;
  EXPECT_TRUE(t.IsKindOf(1000061));
  EXPECT_TRUE(t.IsKindOf(ZxTypeId_Transformation3d));
  EXPECT_TRUE(t.IsIdentity(nullptr, nullptr, nullptr));
  ZxMatrix m;
  // One entry is spoiled beforehand, so GetMatrix has to overwrite it; the tolerance 0.0 below
  // then asks for exact equality.
  m.m[3] = 9.0;
  t.GetMatrix(m);
  EXPECT_TRUE(m.IsEqual(ZxMatrix(), 0.0));
  EXPECT_FALSE(t.IsScaled());
  EXPECT_EQ(t.GetScale(), 1.0);
  EXPECT_FALSE(t.NeedsFaceMapOptions());
}

TEST(ModelTransformation, RotationTranslationAndScaleMapPointsAsTheMatrixDoes)
{
  ZxPtr<ZxCartesianTransformation3d> t =
    ZxCartesianTransformation3d::CreateRotation(ZxgVector3d::UnitZ, std::numbers::pi / 2, ZxgVector3d(10, 20, 30));
  // Three axis factors of 1 and an overall factor of 2; the latter is what GetScale returns below.
  t->SetScale(1.0, 1.0, 1.0, 2.0);

  double p[3] = {1.0, 0.0, 0.0};
  t->TransformPoint(p, 1);
  ExpectPoint(p, 10.0, 22.0, 30.0);  // x axis to y, doubled, then moved

  double v[3] = {0.0, 1.0, 0.0};
  t->TransformPoint(v, 0);  // a direction: no translation
  ExpectPoint(v, -2.0, 0.0, 0.0);

  ZxMatrix m;
  t->GetMatrix(m);
  double q[3] = {1.0, 2.0, 3.0}, r[3] = {1.0, 2.0, 3.0};
  // Source and target are the same array, so the function must not overwrite a coordinate it still
  // needs.
  TransformPoint(&m, q, q, true);
  t->TransformPoint(r, 1);
  ExpectPoint(q, r[0], r[1], r[2]);
  // Traced for (1, 2, 3): the quarter turn about z gives (-2, 1, 3), doubling gives (-4, 2, 6),
  // and the shift by (10, 20, 30) gives (6, 22, 36).
  ExpectPoint(q, 10.0 - 4.0, 20.0 + 2.0, 30.0 + 6.0);

  // Starts from the mapped point, so the inverse has to undo shift, scale and turn together.
  ZxgVector3d back(q);
  ASSERT_EQ(t->InverseTransform(back, true), 0);
  ExpectPoint(back.AsArray(), 1.0, 2.0, 3.0);

  EXPECT_EQ(t->GetScale(), 2.0);
  EXPECT_TRUE(t->IsScaled());
  EXPECT_FALSE(t->IsIdentity(nullptr, nullptr, nullptr));
}

TEST(ModelTransformation, IdentityWithinEachTolerance)
{
  struct Case
  {
    ZxgVector3d origin;
    double scale;
    double angle;
    bool identity;
  };
  const double tol = 1e-6;
  // Each row departs from the identity in one quantity at most: 5e-7 lies inside the tolerance of
  // 1e-6, 2e-6 and 1e-3 lie outside.
  const Case cases[] = {
    {{0, 0, 0}, 1.0, 0.0, true},
    {{5e-7, 0, 0}, 1.0, 0.0, true},
    {{2e-6, 0, 0}, 1.0, 0.0, false},
    {{0, 0, 0}, 1.0 + 5e-7, 0.0, true},
    {{0, 0, 0}, 1.0 + 2e-6, 0.0, false},
    {{0, 0, 0}, 1.0, 5e-7, true},
    {{0, 0, 0}, 1.0, 1e-3, false},
  };
  for (const Case& c : cases)
  {
    ZxPtr<ZxCartesianTransformation3d> t = ZxCartesianTransformation3d::CreateRotation(ZxgVector3d::UnitX, c.angle, c.origin);
    t->SetScale(c.scale);
    EXPECT_EQ(t->IsIdentity(&tol, &tol, &tol), c.identity) << c.origin.x << " " << c.scale << " " << c.angle;
  }
}

TEST(ModelTransformation, MirrorNeedsFaceMapOptionsAndSingularHasNoInverse)
{
  ZxCartesianTransformation3d mirror;
  mirror.SetScale(-1.0, 1.0, 1.0, 1.0);
  EXPECT_TRUE(mirror.NeedsFaceMapOptions());
  // The mirroring sits in the x factor; GetScale reports the overall factor and stays at 1.
  EXPECT_EQ(mirror.GetScale(), 1.0);

  ZxCartesianTransformation3d flat;
  flat.SetScale(1.0, 1.0, 0.0, 1.0);
  ZxgVector3d p(1, 2, 3);
  // A z factor of 0 flattens space, so z cannot be recovered. The call answers -1 and has to leave
  // the point as it was.
  EXPECT_EQ(flat.InverseTransform(p, true), -1);
  ExpectPoint(p.AsArray(), 1, 2, 3);
}

TEST(ModelItem, PlacementIsSharedAndReadAsAMatrix)
{
  MemoryGuard guard;
  ZxPtr<ZxRepresentationItem> a = new ZxRepresentationItem;
  ZxPtr<ZxRepresentationItem> b = new ZxRepresentationItem;
  ZxMatrix m;
  m.m[12] = 5.0;  // without a placement the preset matrix is left as it is
  a->GetPlacementMatrix(m);
  EXPECT_EQ(m.m[12], 5.0);
  EXPECT_TRUE(a->GetMatrix().IsNull());

  ZxCartesianTransformation3d* t = new ZxCartesianTransformation3d;
  t->SetTranslation(ZxgVector3d(1, 2, 3));
  // The item takes the first reference to t, so the test must not delete it.
  a->SetPlacement(t);
  EXPECT_EQ(t->GetReferenceCount(), 1u);
  ZxRepresentationItem::SetCartesianTransformation(*b, a->GetPlacement());
  EXPECT_EQ(b->GetPlacement(), a->GetPlacement());
  {
    ZxPtr<ZxTransformation3d> held = ZxRepresentationItem::GetMatrix(b->GetPlacement());
    EXPECT_EQ(held.Get(), t);
    // Two items use the placement, yet t counts just one reference besides held: the items share
    // one placement that holds t once, rather than each holding t.
    EXPECT_EQ(t->GetReferenceCount(), 2u);
  }
  EXPECT_EQ(t->GetReferenceCount(), 1u);
  ZxMatrix placed;
  b->GetPlacementMatrix(placed);
  // The translation (1, 2, 3) sits in entries 12, 13 and 14.
  EXPECT_EQ(placed.m[12], 1.0);
  EXPECT_EQ(placed.m[14], 3.0);

  // Clearing one item's placement must not take it away from the other item sharing it.
  a->SetPlacement(nullptr);
  EXPECT_FALSE(a->HasPlacement());
  EXPECT_TRUE(b->HasPlacement());
}

TEST(ModelItem, TessellationRecordIsAttachedAsAdditionalData)
{
  MemoryGuard guard;
  ZxPtr<ZxRepresentationItem> item = new ZxRepresentationItem;
  EXPECT_TRUE(item->GetTessellation().IsNull());
  ZxAnyTessData* data = new ZxAnyTessData;
  item->SetTessellation(data, 3);
  EXPECT_EQ(data->GetReferenceCount(), 1u);

  ZxPtr<ZxgCountedObject> record;
  ASSERT_EQ(item->GetAdditionalData(record, 10400), 0);
  auto* typed = dynamic_cast<ZxgCountedObjectWithType*>(record.Get());
  ASSERT_NE(typed, nullptr);
  EXPECT_TRUE(typed->IsKindOf(1000042));
  // Lets go of the extra reference that GetAdditionalData handed out; back is released below for
  // the same reason, so that no local still holds on when the item drops its data.
  record.Release();

  int face = 0;
  ZxPtr<ZxAnyTessData> back = item->GetTessellation(&face);
  EXPECT_EQ(back.Get(), data);
  EXPECT_EQ(face, 3);
  back.Release();
  item->SetTessellation(nullptr);
  EXPECT_TRUE(item->GetTessellation().IsNull());
}
