#pragma once
// Lists of one-face models of exact parts as the face comparison takes them: the records, the
// face-record tree and the module's tessellation parameters for the length of a test.
#include <gtest/gtest.h>

#include <zx/tess/ZxGraphicParameters.h>

#include "ZxOccFaceModels.h"
#include "ZxOccTestModels.h"
#include "compare/ZxFaceRecords.h"

struct ZxFaceList
{
  ZxSArray<ZxPtr<ZxBrepModel>> models;
  ZxSArray<ZxFaceCompareRecord*> records;
  ZxFaceRecordNode* root = nullptr;

  ZxFaceList() = default;
  ZxFaceList(const ZxFaceList&) = delete;
  ZxFaceList& operator=(const ZxFaceList&) = delete;
  ~ZxFaceList()
  {
    if (root != nullptr)
    {
      DeleteFaceRecordTree(root);
      delete root;
    }
    else
    {
      for (ZxFaceCompareRecord* r : records)
        delete r;
    }
  }

  // The faces of part (placed by placement, with the length scale) as records in a tree.
  void Build(const ZxPtr<ZxBrepModel>& part, ZxTransformation3d* placement = nullptr, double scale = 1.0)
  {
    ASSERT_FALSE(part.IsNull());
    ASSERT_EQ(OccOneFaceModels(*part, models), 0);
    for (const ZxPtr<ZxBrepModel>& m : models)
    {
      m->SetPlacement(placement);
      m->SetScaleFactor(scale);
    }
    ASSERT_EQ(CollectFaceRecords(models, records), 0);
    ASSERT_EQ(BuildFaceRecordTree(records, &root), 0);
  }
  // The record whose surface is of type with the largest coordinate axis of its box centre
  // (0 x, 1 y, 2 z) at the extreme given by sign, for picking faces of boxes.
  ZxFaceCompareRecord* Pick(int axis, double sign) const
  {
    ZxFaceCompareRecord* best = nullptr;
    double value = -1e300;
    for (ZxFaceCompareRecord* r : records)
    {
      const double c = sign * (r->box.min[axis] + r->box.max[axis]) * 0.5;
      const double width = r->box.max[axis] - r->box.min[axis];
      if (width < 1e-6 && c > value)
      {
        value = c;
        best = r;
      }
    }
    return best;
  }
};

// Sets the module's tessellation parameters (those of the comparison) and clears the faces of
// the grouping step for the length of a test.
struct ZxCompareModuleGuard
{
  ZxGraphicParameters parameters{500.0, 20.0, 5};
  ZxCompareModuleGuard()
  {
    CompareGraphicParameters = &parameters;
    CompareCurrentFace = nullptr;
    CompareLastMatchedFace = nullptr;
    CompareCurrentUV = ZxUVPair();
  }
  ~ZxCompareModuleGuard()
  {
    CompareGraphicParameters = nullptr;
    CompareCurrentFace = nullptr;
    CompareLastMatchedFace = nullptr;
  }
};
