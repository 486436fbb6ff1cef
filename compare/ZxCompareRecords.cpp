/*
 * Gives the module state of a comparison its idle values and frees the box trees that the face
 * records hold, each node deleting its children so that a whole subtree goes with its root.
 */
#include "compare/ZxCompareRecords.h"

ZxTriangleBoxTreeNode::~ZxTriangleBoxTreeNode()
{
  delete firstChild;
  delete secondChild;
}

void ZxTriangleBoxTreeNode::Reset()
{
  box.SetEmpty();
  delete firstChild;
  delete secondChild;
  // The destructor deletes both pointers too, so they must be null once the subtrees are gone.
  firstChild = nullptr;
  secondChild = nullptr;
  triangles.RemoveAll();
}

ZxFaceCompareRecord::~ZxFaceCompareRecord() = default;

bool CompareNoInterrupt() { return false; }
void CompareNoProgress(double) {}

ZxCompareInterruptFunction CompareInterruptFunc = &CompareNoInterrupt;
ZxCompareProgressFunction CompareProgressFunc = &CompareNoProgress;
ZxSet* CompareDebugSet = nullptr;
ZxSet* CompareOutSets[3] = {nullptr, nullptr, nullptr};
ZxGraphicParameters* CompareGraphicParameters = nullptr;
std::int32_t CompareSweepAxis = 10;
std::uint32_t CompareSweepIndex = 0;
std::uint32_t CompareProgressCount = 0;
std::uint32_t CompareFaceCount = 0;
ZxFaceCompareRecord* CompareCurrentFace = nullptr;
ZxFaceCompareRecord* CompareLastMatchedFace = nullptr;
ZxUVPair CompareCurrentUV;
