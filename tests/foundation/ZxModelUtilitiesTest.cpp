/*
 * Checks the helpers that resolve an occurrence's sons, links and definitions through its
 * prototype and external data, along with a perspective transform, a sort comparator and two
 * passes over a whole model file. The occurrence tests build small graphs by hand and mostly
 * compare addresses of link fields, which shows which occurrence answered and not merely what
 * value it held. They change the same graph from step to step, so the order of the assignments
 * within a test matters. For the validation pass, small subclasses stand in for the kernel's data
 * and count the calls they receive.
 */
#include <gtest/gtest.h>

#include "foundation/ZxModelUtilities.h"

#include <zx/tess/ZxPolyBrepData.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{
class PolyItem : public ZxRepresentationItem
{
public:
  // Adds the polybrep kind and leaves other kinds to the base class, so the item still answers to
  // what a plain representation item is.
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_PolyBrepModel || ZxRepresentationItem::IsKindOf(typeId);
  }
};

using Occurrence = ZxPtr<ZxProductOccurrence>;
Occurrence Make() { return Occurrence(new ZxProductOccurrence); }

// Strips the smart pointers so that a whole result can be compared, order included, with a braced
// list. The raw pointers stay usable only while something else holds the occurrences.
std::vector<ZxProductOccurrence*> Pointers(const ZxSArray<ZxPtr<ZxProductOccurrence>>& array)
{
  std::vector<ZxProductOccurrence*> out;
  for (const auto& o : array)
    out.push_back(o.Get());
  return out;
}

// Row vector [x y z 1] times the 4 x 4 matrix.
void MultiplyRowVector(const ZxMatrix& m, const double in[4], double out[4])
{
  // Element 4 * row + column of the flat array is used, so m[12] to m[14] hold the translation and
  // m[3], m[7], m[11] and m[15] produce w.
  for (int c = 0; c < 4; ++c)
    out[c] = in[0] * m.m[c] + in[1] * m.m[4 + c] + in[2] * m.m[8 + c] + in[3] * m.m[12 + c];
}
} // namespace

TEST(ModelUtilities, PolybrepTestAsksForThePolybrepModelKind)
{
  const ZxRepresentationItem plain;
  const PolyItem poly;
  EXPECT_FALSE(IsKindOfPoly(plain));
  EXPECT_TRUE(IsKindOfPoly(poly));
}

TEST(ModelUtilities, PerspectiveTransformOfTheEdgeCase)
{
  ZxMatrix m;
  // With m[11] = -1 the divisor is -z = 4, giving x = 1/4, y = 2/4 and z = -(-4/4) = 1. Were m[15]
  // of a default matrix with a unit diagonal added, the divisor would be 5 and these values would
  // fail.
  m.m[11] = -1.0;
  ZxgVector3d p(1.0, 2.0, -4.0);
  ZxAvelGl_Like_Transfo_Perspective(m, 1.0, 1.0, p);
  EXPECT_DOUBLE_EQ(p.x, 0.25);
  EXPECT_DOUBLE_EQ(p.y, 0.5);
  EXPECT_DOUBLE_EQ(p.z, 1.0);
}

TEST(ModelUtilities, PerspectiveTransformMatchesAFrustumProjection)
{
  // A frustum l, r, b, t, n, f written for row vectors; the transform is the homogeneous
  // product divided by w, scaled by sx and sy, with z negated.
  const double l = -2.0, r = 3.0, b = -1.5, t = 1.0, n = 0.5, f = 40.0;
  ZxMatrix m;
  // The default matrix is not relied on here: a one left in m[15] would enter the full product's w
  // but not the transform's, and the two would no longer agree.
  for (double& v : m.m)
    v = 0.0;
  m.m[0] = 2 * n / (r - l);
  m.m[5] = 2 * n / (t - b);
  m.m[8] = (r + l) / (r - l);
  m.m[9] = (t + b) / (t - b);
  m.m[10] = -(f + n) / (f - n);
  m.m[11] = -1.0;
  m.m[14] = -2 * f * n / (f - n);
  const double sx = 640.0, sy = 480.0;
  // The depths 1, 12 and 39 lie between n = 0.5 and f = 40, so w = -z is positive. For the first
  // point, clip x = 0.3 * 0.2 - 1 * 0.2 = -0.14 and w = 1, so x becomes -89.6 at sx = 640.
  for (const ZxgVector3d& q : {ZxgVector3d(0.3, -0.2, -1.0), ZxgVector3d(-4.0, 2.5, -12.0), ZxgVector3d(1.0, 1.0, -39.0)})
  {
    const double in[4] = {q.x, q.y, q.z, 1.0};
    double clip[4];
    MultiplyRowVector(m, in, clip);
    // The transform overwrites its arguments, so it works on copies and q stays intact for the
    // vector overload below.
    double x = q.x, y = q.y, z = q.z;
    ZxAvelGl_Like_Transfo_Perspective(m, sx, sy, x, y, z);
    EXPECT_NEAR(x, clip[0] / clip[3] * sx, 1e-9);
    EXPECT_NEAR(y, clip[1] / clip[3] * sy, 1e-9);
    EXPECT_NEAR(z, -(clip[2] / clip[3]), 1e-12);
    ZxgVector3d v = q;
    ZxAvelGl_Like_Transfo_Perspective(m, sx, sy, v);
    // Exact equality is intended: both overloads must do the same arithmetic, not just come close.
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
  }
  // Elements the transform does not read change nothing.
  ZxMatrix other = m;
  // These are the terms that mix x with y, shift x, and add a constant to w. A full matrix product
  // would give a clearly different result with 99 in them.
  other.m[1] = other.m[4] = other.m[12] = other.m[15] = 99.0;
  double x1 = 1, y1 = 2, z1 = -3, x2 = 1, y2 = 2, z2 = -3;
  ZxAvelGl_Like_Transfo_Perspective(m, 1, 1, x1, y1, z1);
  ZxAvelGl_Like_Transfo_Perspective(other, 1, 1, x2, y2, z2);
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(y1, y2);
  EXPECT_EQ(z1, z2);
}

TEST(ModelUtilities, SonsAndExternalDataResolveThroughThePrototype)
{
  Occurrence o = Make(), proto = Make(), a = Make(), b = Make(), e = Make();
  proto->sons.Add(a);
  proto->sons.Add(b);
  o->prototype = proto;
  EXPECT_EQ(GetOccurrenceSons(o.Get()), &proto->sons);
  EXPECT_TRUE(HasOccurrenceSons(o.Get()));
  // The result is the address of a link field, so it is usable even when the link is empty. Here
  // it is the prototype's field and not o's own.
  EXPECT_EQ(GetOccurrenceExternalData(o.Get()), &proto->externalData) << "no link anywhere: the end of the chain";
  proto->externalData = e;
  EXPECT_EQ(GetOccurrenceExternalData(o.Get()), &proto->externalData);
  // From here o has a link of its own, which takes precedence over the one set on the prototype.
  o->externalData = b;
  EXPECT_EQ(GetOccurrenceExternalData(o.Get()), &o->externalData);
  o->sons.Add(e);
  EXPECT_EQ(GetOccurrenceSons(o.Get()), &o->sons);
  // Without a prototype the own (empty) array.
  EXPECT_EQ(GetOccurrenceSons(a.Get()), &a->sons);
  EXPECT_FALSE(HasOccurrenceSons(a.Get()));
}

TEST(ModelUtilities, CollectedSonsFollowTheExternalData)
{
  Occurrence o = Make(), a = Make(), b = Make(), c = Make(), e = Make(), f = Make(), g = Make();
  // Sons of its own plus external data: the sons, then the external-data occurrence itself.
  o->sons.Add(a);
  o->externalData = e;
  e->sons.Add(b);
  ZxSArray<ZxPtr<ZxProductOccurrence>> out;
  CollectOccurrenceSons(o.Get(), out);
  // The external-data occurrence is listed as one entry and is not opened up: its son b does not
  // appear.
  EXPECT_EQ(Pointers(out), (std::vector<ZxProductOccurrence*>{a.Get(), e.Get()}));

  // No sons: the sons collected for the external-data occurrence, recursively.
  Occurrence p = Make();
  p->externalData = e;
  e->sons.Add(c);
  e->externalData = f;
  // The same output array is reused on purpose. The result must replace the earlier a and e, not
  // follow them.
  CollectOccurrenceSons(p.Get(), out);
  EXPECT_EQ(Pointers(out), (std::vector<ZxProductOccurrence*>{b.Get(), c.Get(), f.Get()}));
  EXPECT_TRUE(HasOccurrenceSons(p.Get()));

  // Through two empty external-data occurrences down to one with sons.
  Occurrence q = Make(), q1 = Make(), q2 = Make();
  q->externalData = q1;
  q1->externalData = q2;
  q2->sons.Add(g);
  CollectOccurrenceSons(q.Get(), out);
  EXPECT_EQ(Pointers(out), (std::vector<ZxProductOccurrence*>{g.Get()}));
  EXPECT_TRUE(HasOccurrenceSons(q.Get()));
  Occurrence lonely = Make();
  CollectOccurrenceSons(lonely.Get(), out);
  EXPECT_EQ(out.GetCount(), 0u);
}

TEST(ModelUtilities, ModelFileAndPartDefinitionResolution)
{
  ZxModelFile fileO, fileP, fileE;
  // This file only holds the part definitions, so that the raw pointers assigned to the
  // occurrences stay valid throughout the test.
  ZxPtr<ZxModelFile> hold(new ZxModelFile);
  ZxPartDefinition* defP2 = hold->AddPartDefinition(new ZxPartDefinition);
  ZxPartDefinition* defE = hold->AddPartDefinition(new ZxPartDefinition);
  ZxPartDefinition* defO = hold->AddPartDefinition(new ZxPartDefinition);

  Occurrence o = Make(), p1 = Make(), p2 = Make(), e = Make(), son = Make();
  o->modelFile = &fileO;
  p1->modelFile = &fileP;
  e->modelFile = &fileE;

  // Model file: the prototype's, recursively.
  o->prototype = p1;
  // The prototype wins although o has a model file of its own. Part definitions work the other way
  // round, with the own one first.
  EXPECT_EQ(GetOccurrenceModelFile(o.Get()), &p1->modelFile);
  // Without prototype: the external data's when o has no sons of its own, else its own.
  o->prototype = nullptr;
  o->externalData = e;
  EXPECT_EQ(GetOccurrenceModelFile(o.Get()), &e->modelFile);
  o->sons.Add(son);
  EXPECT_EQ(GetOccurrenceModelFile(o.Get()), &o->modelFile);
  // Undoes the previous step, so that neither sons nor external data influence the cases that
  // follow.
  o->sons.RemoveAll();
  o->externalData = nullptr;
  EXPECT_EQ(GetOccurrenceModelFile(o.Get()), &o->modelFile);

  // Part definition: own; else first set along the prototype chain; else the external data's.
  o->prototype = p1;
  p1->prototype = p2;
  p2->partDefinition = defP2;
  // p1 has no definition, so the search must go on past it to p2.
  EXPECT_EQ(GetOccurrencePartDefinition(o.Get()), &p2->partDefinition);
  o->partDefinition = defO;
  EXPECT_EQ(GetOccurrencePartDefinition(o.Get()), &o->partDefinition);
  o->partDefinition = nullptr;
  p2->partDefinition = nullptr;
  p1->externalData = e;
  e->partDefinition = defE;
  EXPECT_EQ(GetOccurrencePartDefinition(o.Get()), &e->partDefinition) << "external data found through the prototype";
  // A son of its own stops o from borrowing the definition in the external data. The answer is
  // then o's own field, which is empty.
  o->sons.Add(son);
  EXPECT_EQ(GetOccurrencePartDefinition(o.Get()), &o->partDefinition);
  EXPECT_EQ(*GetOccurrencePartDefinition(o.Get()), nullptr);
}

TEST(ModelUtilities, LinkCyclesEndTheWalk)
{
  Occurrence a = Make(), b = Make(), c = Make();
  // A prototype cycle with nothing set anywhere.
  a->prototype = b;
  b->prototype = a;
  // The results are dereferenced directly: even round a cycle the helpers must return a valid
  // field address rather than null.
  EXPECT_EQ(GetOccurrenceSons(a.Get())->GetCount(), 0u);
  EXPECT_EQ(GetOccurrenceExternalData(a.Get())->Get(), nullptr);
  EXPECT_EQ(*GetOccurrenceModelFile(a.Get()), nullptr);
  EXPECT_EQ(*GetOccurrencePartDefinition(a.Get()), nullptr);
  EXPECT_FALSE(HasOccurrenceSons(a.Get()));
  ZxSArray<ZxPtr<ZxProductOccurrence>> out;
  CollectOccurrenceSons(a.Get(), out);
  EXPECT_EQ(out.GetCount(), 0u);
  // Both links are cleared so that the next case exercises a cycle of external data alone.
  a->prototype = nullptr;
  b->prototype = nullptr;

  // An external-data cycle.
  a->externalData = b;
  b->externalData = c;
  c->externalData = a;
  EXPECT_EQ(*GetOccurrenceModelFile(a.Get()), nullptr);
  EXPECT_EQ(*GetOccurrencePartDefinition(b.Get()), nullptr);
  EXPECT_FALSE(HasOccurrenceSons(c.Get()));
  CollectOccurrenceSons(a.Get(), out);
  EXPECT_EQ(out.GetCount(), 0u);
  // The model file resolves past every set link, so round a cycle it falls back on the own link;
  // a part definition set within the cycle is still found.
  ZxModelFile file;
  c->modelFile = &file;
  EXPECT_EQ(GetOccurrenceModelFile(a.Get()), &a->modelFile);
  ZxPartDefinition definition;
  c->partDefinition = &definition;
  EXPECT_EQ(GetOccurrencePartDefinition(a.Get()), &c->partDefinition);
  Occurrence s = Make();
  c->sons.Add(s);
  EXPECT_TRUE(HasOccurrenceSons(a.Get()));
  CollectOccurrenceSons(a.Get(), out);
  // a and b have no sons, so the walk reaches c, which gives its son s and then its external data.
  // That is a itself, so the starting occurrence appears in its own result.
  EXPECT_EQ(Pointers(out), (std::vector<ZxProductOccurrence*>{s.Get(), a.Get()}));
  // The external-data links are smart pointers, so the ring would keep its three members alive
  // after the test. Cutting one link opens it.
  c->externalData = nullptr;
}

// qsort needs a consistent order. With plain < and > a NaN would seem equal to every number,
// although those numbers differ among themselves, and the sorted result could be arbitrary. Two
// NaNs therefore compare equal, and a NaN ranks above any number.
TEST(ModelUtilities, CompareDoublesAscendingOrdersNaNLast)
{
  const double one = 1.0, two = 2.0, nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CompareDoublesAscending(&one, &two), -1);
  EXPECT_EQ(CompareDoublesAscending(&two, &one), 1);
  EXPECT_EQ(CompareDoublesAscending(&one, &one), 0);
  EXPECT_EQ(CompareDoublesAscending(&nan, &one), 1);
  EXPECT_EQ(CompareDoublesAscending(&one, &nan), -1);
  EXPECT_EQ(CompareDoublesAscending(&nan, &nan), 0);
  std::vector<double> values = {3.0, nan, -1.0, 2.0, nan, -7.5, 0.0};
  std::qsort(values.data(), values.size(), sizeof(double), &CompareDoublesAscending);
  EXPECT_EQ(values[0], -7.5);
  EXPECT_EQ(values[1], -1.0);
  EXPECT_EQ(values[2], 0.0);
  EXPECT_EQ(values[3], 2.0);
  EXPECT_EQ(values[4], 3.0);
  EXPECT_TRUE(std::isnan(values[5]) && std::isnan(values[6]));
}

TEST(ModelUtilities, PenetrationTriangleStartsUnfilled)
{
  ZxSArray<ZxAvelPenetrationTriangle> records;
  // The records come from resizing the array, so this also checks that SetSize leaves new elements
  // in their start state and not as raw memory.
  records.SetSize(3);
  for (const ZxAvelPenetrationTriangle& t : records)
  {
    for (std::uint32_t index : t.indices)
      EXPECT_EQ(index, 0xFFFFFFFFu);
    for (const ZxgVector3d& corner : t.corners)
      EXPECT_TRUE(corner.x == 0.0 && corner.y == 0.0 && corner.z == 0.0);
    EXPECT_TRUE(t.normal.x == 0.0 && t.normal.y == 0.0 && t.normal.z == 0.0);
    EXPECT_EQ(t.flag, 0u);
  }
}

namespace
{
// A polybrep of one triangle over four points, finalised, with its face entries built.
ZxPtr<ZxPolyBrepData> OneTriangle()
{
  ZxPtr<ZxPoolOfPoints> pool(new ZxPoolOfPoints);
  pool->AddPoint(0, 0, 0);
  pool->AddPoint(1, 0, 0);
  pool->AddPoint(0, 1, 0);
  pool->AddPoint(0, 0, 1);
  ZxPtr<ZxPolyBrepData> data(new ZxPolyBrepData(pool.Get(), 0.0));
  ZxTriangleNoNormal t;
  // Corners are offsets into the flat coordinate list, three values per point: 0, 3 and 6 name the
  // first three points, and 9 names the fourth.
  t.corners[0] = 0;
  t.corners[1] = 3;
  t.corners[2] = 6;
  data->trianglesNoNormal.Add(t);
  data->Finalize();
  return data;
}

// The last corner entry of the data's face entries, as built now.
std::uint32_t LastCornerEntry(const ZxPolyBrepData& data)
{
  // Querying builds the entries if needed and otherwise returns the ones already built, which is
  // what makes stale entries visible. The three corners follow one leading entry, so the last
  // corner is at index 3.
  const auto* entries = static_cast<const std::uint32_t*>(data.QueryTessDataB());
  return entries[3];
}
} // namespace

TEST(ModelUtilities, InvalidationReachesEveryPolybrepOfTheFile)
{
  ZxModelFile file;
  ZxPtr<ZxPolyBrepData> a = OneTriangle(), b = OneTriangle(), c = OneTriangle();
  ZxPtr<ZxModelFileTessData> first(new ZxModelFileTessData), second(new ZxModelFileTessData);
  first->polyBrepData.Add(a);
  // The empty entry here and the null tessellation below must not end the walk early: b and c come
  // after them and are still expected to be refreshed.
  first->polyBrepData.Add(ZxPtr<ZxPolyBrepData>());
  first->polyBrepData.Add(b);
  second->polyBrepData.Add(c);
  file.AddAnyTessData(first.Get());
  file.AddAnyTessData(nullptr);
  file.AddAnyTessData(second.Get());
  for (const ZxPtr<ZxPolyBrepData>& data : {a, b, c})
  {
    // This first query matters: it makes the data build its entries before the triangle changes,
    // so there is something out of date to invalidate.
    ASSERT_EQ(LastCornerEntry(*data), 6u);
    data->trianglesNoNormal[0].corners[2] = 9;
    EXPECT_EQ(LastCornerEntry(*data), 6u) << "changed in place: still the old entries";
  }
  EXPECT_EQ(InvalidateAllPolyBrepDataInAnyTessData(file), 0);
  for (const ZxPtr<ZxPolyBrepData>& data : {a, b, c})
    EXPECT_EQ(LastCornerEntry(*data), 9u);
  ZxModelFile empty;
  EXPECT_EQ(InvalidateAllPolyBrepDataInAnyTessData(empty), 0);
}

namespace
{
class CountingBrepData : public ZxBrepData
{
public:
  int Validate(int& faults) override
  {
    ++validations;
    // A fault count and a failing status are returned deliberately, so the test can show that
    // neither reaches the result of ValidateAllBrep.
    faults = 5;
    return -1;
  }
  int validations = 0;
};

class BrepWithData : public ZxBrepModel
{
public:
  BrepWithData() : data(new CountingBrepData) {}
  // Hands out the same object on each call, so the count adds up over repeated visits and a solid
  // validated twice would show as 2.
  ZxPtr<ZxBrepData> GetBrepData() const override { return ZxPtr<ZxBrepData>(data.Get()); }
  int Validations() const { return data->validations; }
  ZxPtr<CountingBrepData> data;
};

// An item made of two solids (or, with first only, of one) and a null entry.
class TwoSolids : public ZxRepresentationItem
{
public:
  TwoSolids(ZxBrepModel* first, ZxBrepModel* second) : m_first(first), m_second(second) {}
  void GetSolids(ZxTArray<ZxBrepModel*>& solids) const override
  {
    solids.SetSize(0);
    solids.Add(m_first);
    solids.Add(nullptr);
    if (m_second != nullptr)
      solids.Add(m_second);
  }

private:
  // Plain pointers that this item does not release. Whoever creates it must keep the solids alive,
  // as the tests do with local smart pointers.
  ZxBrepModel* m_first;
  ZxBrepModel* m_second;
};
} // namespace

TEST(ModelUtilities, SingleSolidOnlyForExactlyOne)
{
  ZxPtr<ZxBrepModel> brep(new ZxBrepModel);
  ZxPtr<ZxBrepModel> other(new ZxBrepModel);
  // A brep model counts as its own single solid, while an item without solids, one with two, and a
  // null item all give null.
  EXPECT_EQ(GetSingleSolid(brep.Get()), brep.Get());
  const ZxRepresentationItem plain;
  EXPECT_EQ(GetSingleSolid(&plain), nullptr);
  const PolyItem poly;
  EXPECT_EQ(GetSingleSolid(&poly), nullptr);
  const TwoSolids two(brep.Get(), other.Get());
  EXPECT_EQ(GetSingleSolid(&two), nullptr);
  EXPECT_EQ(GetSingleSolid(nullptr), nullptr);
}

TEST(ModelUtilities, ValidationWalksOccurrencesPrototypesAndExternalData)
{
  ZxModelFile file;
  EXPECT_EQ(ValidateAllBrep(file), 0) << "no root occurrence: nothing called";

  ZxPtr<BrepWithData> a(new BrepWithData), b(new BrepWithData), c(new BrepWithData), d(new BrepWithData);
  ZxPtr<BrepWithData> unused(new BrepWithData);
  ZxPartDefinition* defA = file.AddPartDefinition(new ZxPartDefinition);
  // An empty entry and a plain item without solids surround a, so the pass has to step over both
  // kinds within one part.
  defA->items.Add(ZxPtr<ZxRepresentationItem>());
  defA->items.Add(ZxPtr<ZxRepresentationItem>(a.Get()));
  defA->items.Add(ZxPtr<ZxRepresentationItem>(new ZxRepresentationItem));
  ZxPartDefinition* defB = file.AddPartDefinition(new ZxPartDefinition);
  defB->items.Add(ZxPtr<ZxRepresentationItem>(b.Get()));
  ZxPartDefinition* defC = file.AddPartDefinition(new ZxPartDefinition);
  defC->items.Add(ZxPtr<ZxRepresentationItem>(new TwoSolids(c.Get(), d.Get())));
  // This part belongs to the file but no occurrence refers to it, so its brep must stay at zero:
  // the pass starts from the root occurrences, not from the list of parts.
  ZxPartDefinition* defUnused = file.AddPartDefinition(new ZxPartDefinition);
  defUnused->items.Add(ZxPtr<ZxRepresentationItem>(unused.Get()));

  // root: part A, sons [s1, null]; s1 repeats prototype p (part B); root's external data e holds
  // part C; s1 also lists root as a son (a cycle).
  Occurrence root = Make(), s1 = Make(), p = Make(), e = Make();
  root->partDefinition = defA;
  root->sons.Add(s1);
  root->sons.Add(Occurrence());
  root->externalData = e;
  p->partDefinition = defB;
  s1->prototype = p;
  e->partDefinition = defC;
  s1->sons.Add(root);
  file.AddRootOccurrence(root.Get());
  file.AddRootOccurrence(nullptr);

  EXPECT_EQ(ValidateAllBrep(file), 0) << "the kernel's answers are not collected";
  // A count of exactly 1 shows both that a was reached and that the cycle through s1 did not lead
  // to root being handled again.
  EXPECT_EQ(a->Validations(), 1);
  EXPECT_EQ(b->Validations(), 1);
  EXPECT_EQ(c->Validations(), 1);
  EXPECT_EQ(d->Validations(), 1);
  EXPECT_EQ(unused->Validations(), 0);
  // Breaks the ring in which root and s1 hold each other as sons, so that both can be released.
  s1->sons.RemoveAll();
}
