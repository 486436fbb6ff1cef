// A host asks on which face of a part a few points lie: a box of 4 x 3 x 2 with every edge
// rounded by 0.5, split into one-face models as the face comparison takes them. For each point it
// prints the face (its index and surface kind), the surface parameters of the point's foot and
// its distance, or that the point lies on no face within the tolerance.
#include <cmath>
#include <cstdio>

#include <zx/surfaces/ZxgSurface.h>
#include <zx/tess/ZxGraphicParameters.h>

#include "ZxOccFaceModels.h"
#include "ZxOccTestModels.h"

#include "compare/ZxFacePreparation.h"
#include "compare/ZxFaceRecords.h"
#include "compare/ZxPointOnFace.h"

namespace
{
const char* KindName(int type)
{
  switch (type)
  {
  case ZxTypeId_Plane:
    return "plane";
  case ZxTypeId_CylinderSurface:
    return "cylinder";
  case ZxTypeId_SphereSurface:
    return "sphere";
  default:
    return "surface";
  }
}
} // namespace

int main()
{
  const ZxPtr<ZxBrepModel> part = OccFilletedBoxItem(ZxgVector3d(4, 3, 2), 0.5);
  ZxSArray<ZxPtr<ZxBrepModel>> faces;
  if (part.IsNull() || OccOneFaceModels(*part, faces) != 0)
    return 1;
  ZxSArray<ZxFaceCompareRecord*> records;
  ZxFaceRecordNode* root = nullptr;
  if (CollectFaceRecords(faces, records) != 0 || BuildFaceRecordTree(records, &root) != 0)
    return 1;
  ZxGraphicParameters parameters(500.0, 20.0, 5);
  CompareGraphicParameters = &parameters;

  const double tolerance = 0.01;
  const double r = 0.5, s = 0.5 * std::sqrt(0.5);
  const ZxgVector3d points[] = {
    {2.0, 1.5, 2.0},                  // middle of the top
    {2.0, 1.5, 2.005},                // just above it, within the tolerance
    {2.0, 1.5, 2.05},                 // above it, outside the tolerance
    {2.0, r - s, 2.0 - r + s},        // on the rounded edge between the top and the front
    {r - 0.5 * r, r - 0.5 * r, 2.0 - r + std::sqrt(0.5) * r},  // on a rounded corner
    {4.0, 1.5, 1.0},                  // middle of the right side
    {2.0, 1.5, 1.0},                  // inside the part
  };
  std::printf("tolerance %g; %u faces\n", tolerance, records.GetCount());
  for (const ZxgVector3d& p : points)
  {
    ZxFaceCompareRecord* face = nullptr;
    ZxUVPair uv;
    ZxgVector3d foot;
    if (FindFaceNearPoint(p, root, tolerance, face, uv, foot, nullptr) != 0)
      return 1;
    std::printf("(%.4f, %.4f, %.4f): ", p.x, p.y, p.z);
    if (face == nullptr)
    {
      std::printf("on no face\n");
      continue;
    }
    int index = 0;
    while (records[index] != face)
      ++index;
    std::printf("on face %d (%s), u %.4f v %.4f, distance %.6f\n", index, KindName(face->item->GetSurface()->GetType()),
                uv.u, uv.v, (foot - p).Length());
  }
  CompareGraphicParameters = nullptr;
  DeleteFaceRecordTree(root);
  delete root;
  return 0;
}
