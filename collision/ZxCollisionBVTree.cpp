/*
 * Fills box trees from tessellations, descends two of them together, and keeps a table of such
 * trees beside refined face tessellations. With a matrix, a fill places the points on a private
 * copy first; the root node then receives corner pointers and face indices, and splitting is left
 * to the queries. The table is sized from the outside in: SetSize1 for the items, SetSize2 for one
 * item's entries, then Init for an entry. The joint descent takes its settings from the current
 * collision context, which must be set beforehand.
 */
#include "collision/ZxCollisionBVTree.h"

#include <utility>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxTessIterators.h>
#include <zx/tess/ZxTessReferences.h>

#include "collision/ZxCollisionContext.h"
#include "collision/ZxPlacement.h"

BVInterface::~BVInterface() = default;

// The source is left with null pointers, so its destructor frees nothing that now belongs to this
// tree.
BVTree<CAABBoxTree>::BVTree(BVTree&& source) noexcept
  : m_tessellation(std::exchange(source.m_tessellation, nullptr)),
    m_matrix(std::exchange(source.m_matrix, nullptr)),
    m_root(std::exchange(source.m_root, nullptr)),
    m_ownsTessellation(std::exchange(source.m_ownsTessellation, false)),
    m_faceCount(std::exchange(source.m_faceCount, 0u)),
    m_ownedTessellation(std::move(source.m_ownedTessellation))
{
}

BVTree<CAABBoxTree>& BVTree<CAABBoxTree>::operator=(BVTree&& source) noexcept
{
  // Without this check a self-move would delete the tree it is about to take over.
  if (this != &source)
  {
    Clear();
    m_tessellation = std::exchange(source.m_tessellation, nullptr);
    m_matrix = std::exchange(source.m_matrix, nullptr);
    m_root = std::exchange(source.m_root, nullptr);
    m_ownsTessellation = std::exchange(source.m_ownsTessellation, false);
    m_faceCount = std::exchange(source.m_faceCount, 0u);
    m_ownedTessellation = std::move(source.m_ownedTessellation);
  }
  return *this;
}

BVTree<CAABBoxTree>::~BVTree() { Clear(); }

void BVTree<CAABBoxTree>::Clear()
{
  // The nodes point into the coordinates, so they go before the owned tessellation is released; a
  // borrowed one is merely forgotten.
  delete m_root;
  m_root = nullptr;
  delete m_matrix;
  m_matrix = nullptr;
  m_tessellation = nullptr;
  m_ownedTessellation.Release();
  m_ownsTessellation = false;
  m_faceCount = 0;
}

int BVTree<CAABBoxTree>::Unsupported() { return -1; }

int BVTree<CAABBoxTree>::Intersect(BVTree& other)
{
  CCollisionParamAndResult* context = GetCurrentCollisionContext();
  if (context == nullptr || m_root == nullptr || other.m_root == nullptr)
    return -1;
  // The context needs both face counts before the descent hands it triangle pairs. A failed
  // descent releases this preparation; after a success it stays in the context.
  if (context->InitFaceFaceCoupleInterference(m_faceCount, other.m_faceCount) != 0)
    return -1;
  if (m_root->Intersect(true, true, *other.m_root) != 0)
  {
    context->ReleaseFaceFaceCoupleInterference();
    return -1;
  }
  return 0;
}

// A failed fill leaves what was made up to that point, usually with a root, so callers must go by
// the status and not by the presence of a root.
int FillBoxTreeFromTess(BVTree<CAABBoxTree>& tree, const ZxAnyTessDataPointer* pointer, const ZxMatrix* matrix)
{
  tree.Clear();
  if (matrix != nullptr)
    tree.m_matrix = new ZxMatrix(*matrix);
  tree.m_root = new CAABBoxTree();
  if (pointer == nullptr || ZxCheckTessReferences(pointer) != 0)
    return -1;

  ZxStoredSTessData* copy = nullptr;
  if (matrix != nullptr)
  {
    // The casts below hold only for these two kinds; without a matrix nothing is cast or written,
    // so the kind is not tested.
    const ZxAnyTessData* data = pointer->data.Get();
    if (data == nullptr ||
        !(data->IsKindOf(ZxTypeId_CalculatedTessData) || data->IsKindOf(ZxTypeId_StoredRawTessData)))
      return -1;
    ZxPtr<ZxAnyTessData> duplicate(static_cast<const ZxStoredSTessData*>(data)->Duplicate());
    if (duplicate.IsNull())
      return -1;
    copy = static_cast<ZxStoredSTessData*>(duplicate.Get());
    // Face -1 selects the whole copy; the selected face is read further down from the caller's
    // pointer.
    tree.m_ownedTessellation = new ZxAnyTessDataPointer(duplicate, -1);
    if (tree.m_ownedTessellation.IsNull())
      return -1;
    tree.m_tessellation = tree.m_ownedTessellation.Get();
    tree.m_ownsTessellation = true;
  }
  else
  {
    tree.m_tessellation = pointer;
  }

  CAABBoxTree& root = *tree.m_root;
  root.Box().Reset();
  const ZxAnyTessData* data = tree.m_tessellation->data.Get();
  if (data == nullptr || data->GetCoordinates() == nullptr)
    return -1;
  if (copy != nullptr)
  {
    // The points are moved before any corner is read, because the box grows from the values found
    // at that time. Only whole points count: 10 floats give 3.
    const std::uint32_t points = copy->points.GetCount() / 3;
    for (std::uint32_t i = 0; i < points; ++i)
      TransformFloatPoint(*matrix, copy->points[int(3 * i)], copy->points[int(3 * i + 1)],
                          copy->points[int(3 * i + 2)]);
  }

  std::uint32_t count = 0;
  const ZxAnySolidFaceTessData* records = data->GetFaceRecords(count);
  if (records == nullptr)
    return -1;
  // The count covers the whole tessellation even when one face is selected: for face 4 of 6 the
  // loop visits only record 4, but its triangles carry index 4, which needs a range of 6.
  tree.m_faceCount = count;
  std::uint32_t first = 0;
  std::uint32_t end = count;
  if (pointer->face != -1)
  {
    // A face outside the tessellation selects nothing to read.
    if (pointer->face < 0 || std::uint32_t(pointer->face) >= count)
      return -1;
    first = std::uint32_t(pointer->face);
    end = first + 1;
  }
  const float* coordinates = data->GetCoordinates();
  // Under a mirror the triangles are read the other way round, so that their normals stay outward.
  const bool mirror = zx::detail::IsMirror(matrix);
  for (std::uint32_t f = first; f < end; ++f)
  {
    ZxAnyIteratorTriangle iterator;
    iterator.Init(&records[f], coordinates, nullptr, data->GetTessDataB());
    const float* corners[3];
    while (iterator.NextTrianglePoints(corners) == 0)
    {
      if (mirror)
        std::swap(corners[1], corners[2]);
      for (const float* corner : corners)
      {
        root.Box().AddPoint(corner);
        root.AddTriangle(corner);
      }
      root.AddTriangleFaceIndice(f);
    }
  }
  return 0;
}

ZxCollisionBVTree::~ZxCollisionBVTree()
{
  for (RefinedRecord* record : m_refined)
    delete record;
  m_refined.RemoveAll();
}

void ZxCollisionBVTree::SetSize1(std::uint32_t object, std::uint32_t itemCount)
{
  Trees(object).SetSize(itemCount);
  Built(object).SetSize(itemCount);
}

void ZxCollisionBVTree::SetSize2(std::uint32_t object, std::uint32_t item, std::uint32_t entryCount)
{
  ZxSArray<BVTree<CAABBoxTree>>& trees = Trees(object)[int(item)];
  ZxTArray<bool>& built = Built(object)[int(item)];
  trees.RemoveAll();
  trees.SetSize(entryCount);
  built.RemoveAll();
  built.SetSize(entryCount);
}

int ZxCollisionBVTree::Init(std::uint32_t object, std::uint32_t item, std::uint32_t entry,
                            const ZxAnyTessDataPointer* tessellation, float, float, const ZxMatrix* matrix)
{
  bool& built = Built(object)[int(item)][int(entry)];
  BVTree<CAABBoxTree>& tree = Trees(object)[int(item)][int(entry)];
  // Once built, an entry keeps its tree: later calls answer 0 without looking at the tessellation
  // or matrix. After a failed fill the flag stays unset, so the next call fills again from a
  // cleared tree.
  if (built)
    return 0;
  const int status = FillBoxTreeFromTess(tree, tessellation, matrix);
  if (status == 0)
    built = true;
  return status;
}

bool ZxCollisionBVTree::IsBuilt(std::uint32_t object, std::uint32_t item, std::uint32_t entry) const
{
  return Built(object)[int(item)][int(entry)];
}

BVTree<CAABBoxTree>& ZxCollisionBVTree::GetCollisionBVCAATree(int object, int item, int entry)
{
  return Trees(std::uint32_t(object))[item][entry];
}

ZxAnyTessDataPointer* ZxCollisionBVTree::GetAnyTessDataPointer(const ZxRepresentationItem* item,
                                                               std::uint32_t face) const
{
  // Items are matched by address, not by content, and the first matching record wins if a pair was
  // added twice.
  for (const RefinedRecord* record : m_refined)
    if (record->item == item && record->face == face)
      return record->tessellation.Get();
  return nullptr;
}

void ZxCollisionBVTree::AddRefinedTessellation(const ZxRepresentationItem* item, std::uint32_t face,
                                               ZxAnyTessDataPointer* tessellation)
{
  auto* record = new RefinedRecord();
  record->item = item;
  record->face = face;
  record->tessellation = tessellation;
  m_refined.Add(record);
}
