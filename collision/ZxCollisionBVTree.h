#pragma once
// The owner of one triangle box tree (BVTree<CAABBoxTree>), the routine that fills it from a
// tessellation, and the cache of the trees of the host's two object sets (ZxCollisionBVTree),
// which also keeps the finer face tessellations that refinement makes.
//
// A tree points into the float coordinates of the tessellation it was filled from (or of its own
// transformed copy): the host's tessellations must outlive the trees and the cache.
#include <cstdint>

#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>

#include "collision/ZxAABBoxTree.h"
#include "foundation/ZxAvelExport.h"

class ZxAnyTessDataPointer;
class ZxRepresentationItem;

class ZX_AVEL_API BVInterface
{
public:
  BVInterface() = default;
  BVInterface(const BVInterface&) = default;
  BVInterface& operator=(const BVInterface&) = default;
  virtual ~BVInterface();
  virtual int Unsupported() = 0;
};

template <class Node>
class BVTree;

// One tree and what it was filled from. Trees own their root, their matrix copy and, when filled
// under a matrix, their transformed copy of the tessellation: they cannot be copied, only moved.
template <>
class ZX_AVEL_API BVTree<CAABBoxTree> : public BVInterface
{
public:
  BVTree() = default;
  BVTree(const BVTree&) = delete;
  BVTree& operator=(const BVTree&) = delete;
  BVTree(BVTree&& source) noexcept;
  BVTree& operator=(BVTree&& source) noexcept;
  ~BVTree() override;

  // Answers -1.
  int Unsupported() override;
  virtual CAABBoxTree* GetRoot() { return m_root; }
  const CAABBoxTree* GetRoot() const { return m_root; }
  // The tree-against-tree test under the current collision context: the context's face-pair
  // matrix is sized by the two trees' face counts and cleared, then the roots are walked. Answers
  // 0, or -1 (the context's matrix released) when a tree is unfilled or the walk failed.
  virtual int Intersect(BVTree& other);

  // The tessellation the tree was filled from (its own transformed copy under a matrix).
  const ZxAnyTessDataPointer* GetTessellation() const { return m_tessellation; }
  // The matrix the tree was filled with, or null.
  const ZxMatrix* GetMatrix() const { return m_matrix; }
  bool OwnsTessellation() const { return m_ownsTessellation; }
  // Number of face records of the tessellation.
  std::uint32_t GetFaceCount() const { return m_faceCount; }

  // Releases everything the tree holds: an unfilled tree again.
  void Clear();

private:
  friend ZX_AVEL_API int FillBoxTreeFromTess(BVTree<CAABBoxTree>& tree, const ZxAnyTessDataPointer* tessellation,
                                             const ZxMatrix* matrix);

  const ZxAnyTessDataPointer* m_tessellation = nullptr;
  ZxMatrix* m_matrix = nullptr;
  CAABBoxTree* m_root = nullptr;
  bool m_ownsTessellation = false;
  std::uint32_t m_faceCount = 0;
  ZxPtr<ZxAnyTessDataPointer> m_ownedTessellation;
};

// Fills tree (anything it held is released first) with the triangles of the faces the pointer
// selects (all faces for face index -1), each carrying its face index. With a matrix the tree
// keeps a copy of it and fills from its own transformed duplicate of the tessellation (a stored
// calculated or stored raw kind); the host's tessellation is not changed. Answers 0, or -1 when
// the tessellation, its coordinates or the selected face is missing or the kind cannot be
// duplicated under a matrix.
ZX_AVEL_API int FillBoxTreeFromTess(BVTree<CAABBoxTree>& tree, const ZxAnyTessDataPointer* tessellation,
                                    const ZxMatrix* matrix);

// The trees of two object sets, by object (1 the first, any other value the second), item and
// entry (a face of the item, or one entry for the whole item, as the host chooses), with a built
// flag per entry, and the refined face tessellations. The cache cannot be copied.
class ZX_AVEL_API ZxCollisionBVTree
{
public:
  ZxCollisionBVTree() = default;
  ZxCollisionBVTree(const ZxCollisionBVTree&) = delete;
  ZxCollisionBVTree& operator=(const ZxCollisionBVTree&) = delete;
  ~ZxCollisionBVTree();

  // The object gets itemCount items; the items kept keep their entries, new items have none.
  void SetSize1(std::uint32_t object, std::uint32_t itemCount);
  // The item gets entryCount entries, each an empty tree with its flag cleared (trees it held
  // are released). An item outside the object throws ZxStrongAssertFailed.
  void SetSize2(std::uint32_t object, std::uint32_t item, std::uint32_t entryCount);
  // Builds the entry's tree from tessellation under matrix (null: none) unless it is built
  // already (0 at once). The entry is marked built only when the fill succeeds; otherwise the
  // fill's status is returned and the next call tries again. The two floats take no part.
  int Init(std::uint32_t object, std::uint32_t item, std::uint32_t entry, const ZxAnyTessDataPointer* tessellation,
           float value1, float value2, const ZxMatrix* matrix);
  bool IsBuilt(std::uint32_t object, std::uint32_t item, std::uint32_t entry) const;
  // An index outside the sized arrays throws ZxStrongAssertFailed.
  BVTree<CAABBoxTree>& GetCollisionBVCAATree(int object, int item, int entry);

  // The refined tessellation of the first record of item and face, in the order they were
  // added; null when there is none.
  ZxAnyTessDataPointer* GetAnyTessDataPointer(const ZxRepresentationItem* item, std::uint32_t face) const;
  // Records a refined face tessellation; the cache takes a handle on it.
  void AddRefinedTessellation(const ZxRepresentationItem* item, std::uint32_t face,
                              ZxAnyTessDataPointer* tessellation);
  std::uint32_t GetRefinedTessellationCount() const { return m_refined.GetCount(); }

private:
  struct RefinedRecord
  {
    const ZxRepresentationItem* item = nullptr;
    std::uint32_t face = 0;
    ZxPtr<ZxAnyTessDataPointer> tessellation;
  };

  ZxSArray<ZxSArray<BVTree<CAABBoxTree>>>& Trees(std::uint32_t object) { return object == 1 ? m_trees1 : m_trees2; }
  ZxTArray<ZxTArray<bool>>& Built(std::uint32_t object) { return object == 1 ? m_built1 : m_built2; }
  const ZxTArray<ZxTArray<bool>>& Built(std::uint32_t object) const { return object == 1 ? m_built1 : m_built2; }

  ZxSArray<ZxSArray<BVTree<CAABBoxTree>>> m_trees1;
  ZxSArray<ZxSArray<BVTree<CAABBoxTree>>> m_trees2;
  ZxTArray<ZxTArray<bool>> m_built1;
  ZxTArray<ZxTArray<bool>> m_built2;
  ZxTArray<RefinedRecord*> m_refined;
};
