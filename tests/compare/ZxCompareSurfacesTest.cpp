// Face-by-face comparison of two versions of a model, end to end as a host calls it.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <zx/model/ZxTransformation3d.h>
#include <zx/surfaces/ZxgSurface.h>

#include "ZxOccFaceModels.h"
#include "ZxOccTestModels.h"
#include "ZxTestMeshes.h"
#include "compare/ZxFaceComparison.h"

namespace
{
ZxSArray<ZxPtr<ZxBrepModel>> Faces(const ZxPtr<ZxBrepModel>& part, ZxTransformation3d* placement = nullptr)
{
  ZxSArray<ZxPtr<ZxBrepModel>> faces;
  EXPECT_EQ(OccOneFaceModels(*part, faces), 0);
  for (const ZxPtr<ZxBrepModel>& f : faces)
    f->SetPlacement(placement);
  return faces;
}

struct Answer
{
  int status = -99;
  std::vector<bool> a, b;
};

Answer Compare(const ZxSArray<ZxPtr<ZxBrepModel>>& a, const ZxSArray<ZxPtr<ZxBrepModel>>& b, double tol)
{
  ZxSArray<ZxCompareResult> ra, rb;
  Answer out;
  out.status = CompareZxSurfaces(a, b, tol, ra, rb, nullptr, nullptr, nullptr, nullptr);
  for (const ZxCompareResult& r : ra)
    out.a.push_back(r.found);
  for (const ZxCompareResult& r : rb)
    out.b.push_back(r.found);
  return out;
}

// The index of the face of a box whose surface is a plane through the point on axis at value.
int FaceAt(const ZxSArray<ZxPtr<ZxBrepModel>>& faces, int axis, double value)
{
  for (unsigned i = 0; i < faces.GetCount(); ++i)
  {
    ZxgBoundingBox box;
    faces[int(i)]->GetShell()->ComputeBoundingBox(32, box);
    if (std::fabs(box.min[axis] - value) < 1e-9 && std::fabs(box.max[axis] - value) < 1e-9)
      return int(i);
  }
  return -1;
}

std::vector<double> g_progress;
void Record(double value) { g_progress.push_back(value); }
bool Stop() { return true; }
} // namespace

TEST(CompareSurfaces, MovedCopiesAreFoundWithinTheToleranceOnly)
{
  const double tol = 0.01;
  const auto box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 2, 3));
  const struct
  {
    const char* name;
    double move;
    bool found;
  } cases[] = {{"itself", 0.0, true}, {"0.3 tol", 0.3 * tol, true}, {"3 tol", 3.0 * tol, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const double d = c.move / std::sqrt(3.0);
    ZxPtr<ZxCartesianTransformation3d> moved = ZxTestPlacement(ZxgVector3d(0, 0, 1), 0.0, ZxgVector3d(d, d, d));
    const Answer r = Compare(Faces(box), Faces(box, moved.Get()), tol);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.a.size(), 6u);
    ASSERT_EQ(r.b.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
    {
      EXPECT_EQ(r.a[i], c.found) << "face " << i << " of A";
      EXPECT_EQ(r.b[i], c.found) << "face " << i << " of B";
    }
  }
}

TEST(CompareSurfaces, ATallerCopyDiffersAtItsTopAndSides)
{
  const auto a = Faces(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  const auto b = Faces(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1.25)));
  const Answer r = Compare(a, b, 0.001);
  ASSERT_EQ(r.status, 0);
  const int topA = FaceAt(a, 2, 1.0), bottomA = FaceAt(a, 2, 0.0);
  const int topB = FaceAt(b, 2, 1.25), bottomB = FaceAt(b, 2, 0.0);
  ASSERT_GE(topA, 0);
  ASSERT_GE(topB, 0);
  for (int i = 0; i < 6; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.a[i], i != topA);
    EXPECT_EQ(r.b[i], i == bottomB);
  }
  EXPECT_TRUE(r.a[bottomA]);
}

TEST(CompareSurfaces, IdenticalCylinderFacesAndAPlacedCopyMatch)
{
  ZxgAxis2Placement axis;
  const auto part = OccCylinderItem(axis, 1.0, 2.0);
  ZxPtr<ZxCartesianTransformation3d> placed = ZxTestPlacement(ZxgVector3d(0.6, 0, 0.8), 0.4, ZxgVector3d(100, 5, -3));
  const Answer r = Compare(Faces(part, placed.Get()), Faces(part, placed.Get()), 1e-4);
  ASSERT_EQ(r.status, 0);
  for (std::size_t i = 0; i < r.a.size(); ++i)
  {
    EXPECT_TRUE(r.a[i]);
    EXPECT_TRUE(r.b[i]);
  }
}

TEST(CompareSurfaces, StatusesInterruptsProgressAndSets)
{
  const auto a = Faces(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  ZxSArray<ZxCompareResult> ra, rb;
  ra.Add(ZxCompareResult{true});
  // An empty list, a negative or NaN tolerance: -1, results untouched.
  EXPECT_EQ(CompareZxSurfaces(a, ZxSArray<ZxPtr<ZxBrepModel>>(), 0.01, ra, rb, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(CompareZxSurfaces(a, a, -0.01, ra, rb, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(CompareZxSurfaces(a, a, std::nan(""), ra, rb, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(ra.GetCount(), 1u);

  // An interrupt at once: 300 before any face, results unchanged, the three sets appended.
  ZxSArray<ZxSet*> sets;
  EXPECT_EQ(CompareZxSurfaces(a, a, 0.01, ra, rb, &sets, &Stop, nullptr, nullptr), 300);
  EXPECT_EQ(ra.GetCount(), 1u);
  EXPECT_EQ(rb.GetCount(), 0u);
  ASSERT_EQ(sets.GetCount(), 3u);
  for (ZxSet* s : sets)
  {
    EXPECT_EQ(s->GetReferenceCount(), 1u);  // the caller's
    s->RemoveReference();
  }

  // Three faces in all: progress 0, 0.5, 1.
  ZxgAxis2Placement frame;
  const auto cylinder = Faces(OccCylinderItem(frame, 1.0, 1.0));
  ASSERT_EQ(cylinder.GetCount(), 3u);
  ZxSArray<ZxPtr<ZxBrepModel>> one, two;
  one.Add(cylinder[0]);
  two.Add(cylinder[1]);
  two.Add(cylinder[2]);
  g_progress.clear();
  EXPECT_EQ(CompareZxSurfaces(one, two, 0.01, ra, rb, nullptr, nullptr, &Record, nullptr), 0);
  ASSERT_EQ(g_progress.size(), 3u);
  EXPECT_EQ(g_progress[0], 0.0);
  EXPECT_EQ(g_progress[1], 0.5);
  EXPECT_EQ(g_progress[2], 1.0);
  EXPECT_EQ(ra.GetCount(), 1u);
  EXPECT_EQ(rb.GetCount(), 2u);

  // A list A of faces without extent: -1.
  EXPECT_EQ(CompareGraphicParameters, nullptr);  // nothing of the call stays behind
}

TEST(CompareSurfaces, PartsOfFacesGoToTheOutputSetsOrNamedToTheDebugSet)
{
  const auto a = Faces(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  const auto b = Faces(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1.25)));
  ZxSArray<ZxCompareResult> ra, rb;
  ZxSArray<ZxSet*> sets;
  ASSERT_EQ(CompareZxSurfaces(a, b, 0.001, ra, rb, &sets, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(sets.GetCount(), 3u);
  // Found parts of B: its bottom; not found parts of A: its top; of B: its sides and top.
  EXPECT_GE(sets[0]->GetNumberOfEntities(), 1);
  EXPECT_EQ(sets[1]->GetNumberOfEntities(), 1);
  EXPECT_GE(sets[2]->GetNumberOfEntities(), 1);
  for (ZxSet* s : sets)
    s->RemoveReference();

  ZxPtr<ZxSet> debug(new ZxSet());
  ASSERT_EQ(CompareZxSurfaces(a, b, 0.001, ra, rb, nullptr, nullptr, nullptr, debug.Get()), 0);
  ASSERT_GT(debug->GetNumberOfEntities(), 0);
  int newFaces = 0, oldFaces = 0;
  for (int i = 0; i < debug->GetNumberOfEntities(); ++i)
  {
    const wchar_t* name = debug->GetEntity(i)->GetName();
    ASSERT_NE(name, nullptr);
    const std::wstring text(name);
    EXPECT_NE(text.find(L" Face no "), std::wstring::npos);
    EXPECT_NE(text.find(L" Group 0"), std::wstring::npos);
    newFaces += text.rfind(L"New", 0) == 0;
    oldFaces += text.rfind(L"Old", 0) == 0;
    EXPECT_NE(debug->GetEntity(i)->GetGraphicAttribute(), nullptr);
  }
  EXPECT_EQ(oldFaces, 1);  // A's top, not found; found parts of A are not shown
  EXPECT_EQ(newFaces, 6);  // all of B's faces
}
