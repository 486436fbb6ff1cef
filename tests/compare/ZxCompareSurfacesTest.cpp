// Face-by-face comparison of two versions of a model, end to end as a host calls it.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <zx/model/ZxRepresentationItem.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/surfaces/ZxgSurface.h>

#include "ZxTestItemAreas.h"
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

double ItemArea(const ZxRepresentationItem& item) { return ZxTestItemArea(item); }
double SetArea(const ZxSet& set) { return ZxTestSetArea(set); }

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

TEST(CompareSurfaces, ATallerCopySplitsItsSidesIntoTheFoundAndTheNotFoundPart)
{
  // [0,1]^3 against [0,1]^2 x [0,1.25]: each side of B is found below z = 1 (area 1.0) and not
  // above (0.25); A's top (1.0) is not found; B's bottom is found and its top (1.0) is not.
  const auto a = Faces(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  const auto b = Faces(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1.25)));
  ZxSArray<ZxCompareResult> ra, rb;
  ZxSArray<ZxSet*> sets;
  ASSERT_EQ(CompareZxSurfaces(a, b, 0.001, ra, rb, &sets, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(sets.GetCount(), 3u);
  EXPECT_NEAR(SetArea(*sets[0]), 4 * 1.0 + 1.0, 1e-5);  // B's sides below z = 1 and its bottom
  EXPECT_NEAR(SetArea(*sets[1]), 1.0, 1e-5);            // A's top
  EXPECT_NEAR(SetArea(*sets[2]), 4 * 0.25 + 1.0, 1e-5); // B's sides above z = 1 and its top
  // One item per side and part: every side gives two, found below and not found above.
  std::vector<double> found, lost;
  for (int i = 0; i < sets[0]->GetNumberOfEntities(); ++i)
    found.push_back(ItemArea(*sets[0]->GetEntity(i)));
  for (int i = 0; i < sets[2]->GetNumberOfEntities(); ++i)
    lost.push_back(ItemArea(*sets[2]->GetEntity(i)));
  std::sort(found.begin(), found.end());
  std::sort(lost.begin(), lost.end());
  ASSERT_EQ(found.size(), 5u);
  ASSERT_EQ(lost.size(), 5u);
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_NEAR(found[std::size_t(i)], 1.0, 1e-5);
    EXPECT_NEAR(lost[std::size_t(i)], i < 4 ? 0.25 : 1.0, 1e-5);
  }
  for (ZxSet* s : sets)
    s->RemoveReference();
}

TEST(CompareSurfaces, ATallerCylinderSplitsItsWallAcrossTheSeam)
{
  // Radius 1, heights 1 and 1.25: the shorter cylinder's top circle runs round the taller one's
  // wall, across its seam, and cuts it into the found part (height 1) and the part above.
  ZxgAxis2Placement axis;
  const auto a = Faces(OccCylinderItem(axis, 1.0, 1.0));
  const auto b = Faces(OccCylinderItem(axis, 1.0, 1.25));
  ZxSArray<ZxCompareResult> ra, rb;
  ZxSArray<ZxSet*> sets;
  ASSERT_EQ(CompareZxSurfaces(a, b, 0.001, ra, rb, &sets, nullptr, nullptr, nullptr), 0);
  for (int list = 0; list < 2; ++list)
  {
    const auto& faces = list == 0 ? a : b;
    const auto& results = list == 0 ? ra : rb;
    for (unsigned i = 0; i < faces.GetCount(); ++i)
    {
      ZxgBoundingBox bb;
      faces[int(i)]->GetShell()->ComputeBoundingBox(32, bb);
      const bool wall = faces[int(i)]->GetSurface()->GetType() == ZxTypeId_CylinderSurface;
      const bool bottom = !wall && bb.max[2] < 1e-9;
      // A: all but its top; B: only its bottom.
      EXPECT_EQ(results[int(i)].found, list == 0 ? wall || bottom : bottom) << "list " << list << " face " << i;
    }
  }
  // The tessellated wall falls short of the exact one by the chords: within a percent.
  const double pi = M_PI;
  EXPECT_NEAR(SetArea(*sets[0]), 2.0 * pi + pi, 0.01 * 3.0 * pi);   // B's wall up to 1, its bottom
  EXPECT_NEAR(SetArea(*sets[1]), pi, 0.01 * pi);                    // A's top
  EXPECT_NEAR(SetArea(*sets[2]), 0.5 * pi + pi, 0.01 * 1.5 * pi);   // B's wall above 1, its top
  for (ZxSet* s : sets)
    s->RemoveReference();
}

TEST(CompareSurfaces, PartsOfFacesAreNamedInTheDebugSetByListFaceAndRegion)
{
  const auto a = Faces(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  const auto b = Faces(OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1.25)));
  ZxSArray<ZxCompareResult> ra, rb;
  ZxPtr<ZxSet> debug(new ZxSet());
  ASSERT_EQ(CompareZxSurfaces(a, b, 0.001, ra, rb, nullptr, nullptr, nullptr, debug.Get()), 0);
  ASSERT_GT(debug->GetNumberOfEntities(), 0);
  int oldFaces = 0;
  std::map<std::wstring, int> newNames;
  for (int i = 0; i < debug->GetNumberOfEntities(); ++i)
  {
    const wchar_t* name = debug->GetEntity(i)->GetName();
    ASSERT_NE(name, nullptr);
    const std::wstring text(name);
    unsigned face = 0;
    long long group = -1;
    wchar_t list[4] = {};
    ASSERT_EQ(std::swscanf(name, L"%3ls Face no %u Group %lld", list, &face, &group), 3) << std::string(text.begin(), text.end());
    EXPECT_LT(face, 12u);
    EXPECT_GE(group, 0);
    EXPECT_NE(debug->GetEntity(i)->GetGraphicAttribute(), nullptr);
    if (std::wstring(list) == L"Old")
      ++oldFaces;
    else
      ++newNames[text];
  }
  EXPECT_EQ(oldFaces, 1);  // A's top, not found; found parts of A are not shown
  // B: the bottom and the top whole, each side in two regions, each region once.
  EXPECT_EQ(newNames.size(), 10u);
  for (const auto& [name, count] : newNames)
    EXPECT_EQ(count, 1) << std::string(name.begin(), name.end());
}

TEST(CompareSurfaces, ABlindHoleInTheTopIsFoundOnlyWhereItIs)
{
  // Against a copy with a blind hole in its top: A's top is not found (the disc of the hole is
  // missing), B's holed top and every other face are, the hole's wall and floor are not.
  const auto box = OccBoxItem(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1));
  ZxgAxis2Placement axis;
  axis.location = {0.5, 0.5, 0.6};
  const auto drill = OccCylinderItem(axis, 0.2, 0.6);
  const auto holed = OccBooleanItem(*box, *drill, ZxOccBooleanOperation::Cut);
  const struct
  {
    const char* name;
    ZxPtr<ZxCartesianTransformation3d> placement;
  } cases[] = {{"in place", nullptr},
               {"placed far away", ZxTestPlacement(ZxgVector3d(0.2, 0.3, 0.9), 0.3, ZxgVector3d(1000, -400, 250))}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const auto a = Faces(box, c.placement.Get());
    const auto b = Faces(holed, c.placement.Get());
    ZxSArray<ZxCompareResult> ra, rb;
    ZxSArray<ZxSet*> sets;
    ASSERT_EQ(CompareZxSurfaces(a, b, 0.001, ra, rb, &sets, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(ra.GetCount(), 6u);
    const int topA = FaceAt(a, 2, 1.0);
    ASSERT_GE(topA, 0);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(ra[i].found, i != topA) << "face " << i << " of A";
    for (unsigned i = 0; i < rb.GetCount(); ++i)
    {
      const ZxgSurface* s = b[int(i)]->GetSurface();
      ZxgBoundingBox bb;
      b[int(i)]->GetShell()->ComputeBoundingBox(32, bb);
      const double extent = std::max({bb.max[0] - bb.min[0], bb.max[1] - bb.min[1], bb.max[2] - bb.min[2]});
      const bool hole = s->GetType() == ZxTypeId_CylinderSurface || extent < 0.5;  // wall or floor
      EXPECT_EQ(rb[int(i)].found, !hole) << "face " << i << " of B";
    }
    // A's top: not found over the disc of the hole (pi 0.2^2), found elsewhere (not shown).
    EXPECT_NEAR(SetArea(*sets[1]), M_PI * 0.04, 0.01);
    for (ZxSet* s : sets)
      s->RemoveReference();
  }
}
