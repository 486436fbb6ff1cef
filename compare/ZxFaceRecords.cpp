/*
 * Creates the comparison records of a list of models, arranges them in a binary tree of bounding
 * boxes and converts boxes, points and vectors between a face's own coordinates and the placed
 * ones. CollectFaceRecords computes the boxes that BuildFaceRecordTree then splits by, so it has
 * to run first. Each record ends up in one leaf and points back to it, which lets a later, larger
 * box be passed up to the root. Deleting the tree deletes the records as well.
 */
#include "compare/ZxFaceRecords.h"

#include <cmath>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/surfaces/ZxgSurface.h>

namespace
{
// The Cartesian transformation of the model's placement, or null; a placement reference whose
// transformation is missing throws.
const ZxCartesianTransformation3d* CartesianOf(const ZxBrepModel& model)
{
  const ZxPlacementReference* reference = model.GetPlacement();
  if (reference == nullptr)
    return nullptr;
  const ZxTransformation3d* t = reference->GetTransformation().Get();
  if (t == nullptr)
    throw ZxStrongAssertFailed();
  // Another kind of transformation gives null, which GetFacePlacement treats like no placement:
  // default frame and scales of 1.
  return t->IsKindOf(ZxTypeId_CartesianTransformation) ? static_cast<const ZxCartesianTransformation3d*>(t) : nullptr;
}

// The middle of a record's box on one axis.
double Centre(const ZxFaceCompareRecord& r, int axis) { return (r.box.min[axis] + r.box.max[axis]) * 0.5; }

// Splits the records in two until each leaf holds one. The list must not be empty:
// BuildFaceRecordTree checks this for the root, and the split below keeps both halves filled.
int Build(const ZxSArray<ZxFaceCompareRecord*>& records, ZxFaceRecordNode* node)
{
  const unsigned n = records.GetCount();
  if (n == 1)
  {
    node->record = records[0];
    node->box = records[0]->box;
    records[0]->leaf = node;
    return 0;
  }
  double mean[3] = {0.0, 0.0, 0.0};
  for (unsigned i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a)
      mean[a] += Centre(*records[int(i)], a);
  for (double& m : mean)
    m /= double(n);
  int axis = 0;
  long long bestGap = -1;
  const long long half = n / 2;
  // Picks the axis whose split comes closest to even. With 5 records half is 2, so counts below
  // the mean of 0, 2 and 4 give gaps of 2, 0 and 2, and the y axis wins. On a tie the earlier axis
  // stays.
  for (int a = 0; a < 3; ++a)
  {
    long long below = 0;
    for (unsigned i = 0; i < n; ++i)
      if (records[int(i)]->box.max[a] < mean[a])
        ++below;
    const long long gap = below > half ? below - half : half - below;
    if (bestGap < 0 || gap < bestGap)
    {
      bestGap = gap;
      axis = a;
    }
  }
  ZxSArray<ZxFaceCompareRecord*> first, second;
  for (unsigned i = 0; i < n; ++i)
    (mean[axis] <= records[int(i)]->box.max[axis] ? second : first).Add(records[int(i)]);
  // Boxes that coincide all fall on the same side, and recursing on the full list would never end.
  // Dealing them out in turn always shortens both lists: 5 records become 3 and 2.
  if (first.GetCount() == 0 || second.GetCount() == 0)
  {
    first.RemoveAll();
    second.RemoveAll();
    for (unsigned i = 0; i < n; ++i)
      (i % 2 == 0 ? first : second).Add(records[int(i)]);
  }
  node->child0 = new ZxFaceRecordNode();
  node->child1 = new ZxFaceRecordNode();
  node->child0->parent = node;
  node->child1->parent = node;
  int status = Build(first, node->child0);
  if (status == 0)
    status = Build(second, node->child1);
  if (status != 0)
    return status;
  node->box = node->child0->box;
  node->box.AddBox(node->child1->box);
  return 0;
}
} // namespace

void GetFacePlacement(const ZxFaceCompareRecord& record, ZxgAxis2Placement& placement, double scales[3])
{
  placement.InitDefaultFrame();
  scales[0] = scales[1] = scales[2] = 1.0;
  if (record.item == nullptr)
    return;
  const ZxCartesianTransformation3d* t = CartesianOf(*record.item);
  if (t == nullptr)
    return;
  placement = t->GetPlacement();
  t->GetScale(scales);
  // The uniform scale multiplies the scale of each axis: (1, 1, 2) with a uniform 3 gives (3, 3,
  // 6).
  for (int i = 0; i < 3; ++i)
    scales[i] *= t->GetUniformScale();
}

double GetFaceLengthScale(const ZxFaceCompareRecord& record)
{
  ZxgAxis2Placement placement;
  double s[3];
  GetFacePlacement(record, placement, s);
  // The largest magnitude counts, so mirroring does not matter: scales of (1, -2, 0.5) give 2.
  return std::fmax(std::fabs(s[0]), std::fmax(std::fabs(s[1]), std::fabs(s[2])));
}

int TransformBoundingBox(ZxgBoundingBox& box, const ZxgAxis2Placement& placement, const double* scales)
{
  if (!box.IsValid())
  {
    box.SetEmpty();
    return 0;
  }
  ZxgBoundingBox out;
  // Under a rotation any corner may become the extreme one, so all eight are transformed. The bits
  // of corner choose the side: 5 is binary 101 and takes max.x, min.y and max.z. Scaling comes
  // before the placement.
  for (int corner = 0; corner < 8; ++corner)
  {
    double c[3] = {(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                   (corner & 4) ? box.max.z : box.min.z};
    if (scales != nullptr)
      for (int i = 0; i < 3; ++i)
        c[i] *= scales[i];
    out.AddPoint(placement.ToWorld(ZxgVector3d(c[0], c[1], c[2])), true);
  }
  box = out;
  return 0;
}

int CollectFaceRecords(const ZxSArray<ZxPtr<ZxBrepModel>>& models, ZxSArray<ZxFaceCompareRecord*>& records)
{
  if (models.GetCount() == 0 || records.GetCount() != 0)
    return -1;
  records.SetCapacity(models.GetCount());
  for (unsigned i = 0; i < models.GetCount(); ++i)
  {
    ZxBrepModel* model = models[int(i)].Get();
    if (model == nullptr)
      throw ZxStrongAssertFailed();
    auto* record = new ZxFaceCompareRecord();
    // The record joins the list before the steps that can fail, so the caller can still reach it
    // after an early return.
    records.Add(record);
    record->item = model;
    const ZxgSurface* surface = model->GetSurface();
    record->uPeriodic = surface != nullptr && surface->IsPeriodic(true, 0) == 1;
    record->vPeriodic = surface != nullptr && surface->IsPeriodic(false, 0) == 1;

    ZxgAxis2Placement placement;
    double scales[3];
    GetFacePlacement(*record, placement, scales);
    ZxgBoundingBox box;
    const ZxPtr<ZxShell> shell = model->GetShell();
    // A missing shell or a failing shell box is no error by itself; only a failure of the fallback
    // ends the collection.
    if (shell.IsNull() || shell->ComputeBoundingBox(32, box) != 0)
    {
      // The item's own box, in content units like the shell's.
      const int status = model->ComputeBox(box, 0);
      if (status != 0)
        return status;
    }
    // The model's scale factor is merged into the placement scales: a factor of 0.001 with a scale
    // of 2 gives 0.002 on that axis.
    for (double& s : scales)
      s *= model->GetScaleFactor();
    TransformBoundingBox(box, placement, scales);
    record->box = box;
  }
  return 0;
}

int BuildFaceRecordTree(const ZxSArray<ZxFaceCompareRecord*>& records, ZxFaceRecordNode** root)
{
  if (root == nullptr || records.GetCount() == 0)
    return -1;
  // A root made here belongs to the caller, as DeleteFaceRecordTree does not delete the node it is
  // given.
  if (*root == nullptr)
    *root = new ZxFaceRecordNode();
  return Build(records, *root);
}

int ExtendFaceRecordNodeBoxes(const ZxgBoundingBox& box, ZxFaceRecordNode* node)
{
  for (; node != nullptr; node = node->parent)
    node->box.AddBox(box);
  return 0;
}

// Frees the children and the record but not the node itself, which the caller must delete. Record
// pointers kept in other lists dangle afterwards.
void DeleteFaceRecordTree(ZxFaceRecordNode* node)
{
  if (node == nullptr)
    return;
  for (ZxFaceRecordNode* child : {node->child0, node->child1})
  {
    if (child != nullptr)
    {
      DeleteFaceRecordTree(child);
      delete child;
    }
  }
  node->child0 = node->child1 = nullptr;
  delete node->record;
  node->record = nullptr;
}

// Applies the scale factor first and the matrix second; TransformToFace undoes them in reverse
// order. With a factor of 2 and a placement that shifts x by 10, x = 3 becomes 6 and then 16. The
// output is written only on success, and the record must have an item.
int TransformFromFace(const ZxFaceCompareRecord& record, const ZxgVector3d& in, ZxgVector3d& out, bool applyScale,
                      bool asPoint)
{
  ZxgVector3d v = in;
  if (applyScale)
    v = v * record.item->GetScaleFactor();
  if (record.item->GetPlacement() != nullptr)
  {
    const ZxPtr<ZxTransformation3d> t = record.item->GetMatrix();
    if (t.IsNull())
      throw ZxStrongAssertFailed();
    int status = 0;
    if (t->IsKindOf(ZxTypeId_CartesianTransformation))
      status = static_cast<const ZxCartesianTransformation3d&>(*t).Transform(v, asPoint);
    else
      status = t->TransformPoint(v.AsArray(), asPoint ? 1 : 0);
    if (status != 0)
      return status;
  }
  out = v;
  return 0;
}

int TransformToFace(const ZxFaceCompareRecord& record, const ZxgVector3d& in, ZxgVector3d& out, bool applyScale,
                    bool asPoint)
{
  ZxgVector3d v = in;
  if (record.item->GetPlacement() != nullptr)
  {
    const ZxPtr<ZxTransformation3d> t = record.item->GetMatrix();
    if (t.IsNull())
      throw ZxStrongAssertFailed();
    // Only Cartesian transformations are inverted here, so a face with another kind can be mapped
    // outwards but not back.
    if (!t->IsKindOf(ZxTypeId_CartesianTransformation))
      return -1;
    const int status = static_cast<const ZxCartesianTransformation3d&>(*t).InverseTransform(v, asPoint);
    if (status != 0)
      return status;
  }
  if (applyScale)
  {
    const double s = record.item->GetScaleFactor();
    // A scale factor of zero cannot be undone; the call answers -1 and leaves the output
    // untouched.
    if (!(s != 0.0))
      return -1;
    v = ZxgVector3d(v.x / s, v.y / s, v.z / s);
  }
  out = v;
  return 0;
}
