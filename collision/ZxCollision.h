#pragma once
#include <zx/containers/ZxPtr.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/model/ZxStep.h>
#include <zx/model/ZxTransformation3d.h>

#include "collision/ZxCollisionParameters.h"
#include "collision/ZxCollisionResult.h"
#include "foundation/ZxAvelExport.h"

class ZxArrayOfTessData;
class ZxAnyTessDataPointer;
class ZxCollisionBrepBoxes;
class CAABBoxTree;
template <class Node>
class BVTree;
class CCollisionParamAndResult;
class ZxCollisionBVTree;

// The interference computation family. The static entry points build a ZxCollisionBrepBrep on
// their own stack for each call, with a copy of the host's parameters; every pass reads its
// arguments through the swap-aware getters below.
//
// Status codes of the entry points: 0 success (whether or not interference was found: the result
// says which); -1 missing input or a failure reported by the kernel; 8 the host's interrupt flag
// was found set.
class ZX_AVEL_API ZxCollision : public ZxStep
{
public:
  ZxCollision();
  ZxCollision(const ZxCollision& source);
  ZxCollision& operator=(const ZxCollision& source);
  ~ZxCollision() override;

  virtual const ZxRepresentationItem* Arg1() const = 0;
  virtual const ZxRepresentationItem* Arg2() const = 0;
  // The exact face-pair pass.
  virtual int CalculateExact(ZxCollisionResult& result) = 0;

  // The tessellation pass (or, with the penetration flag, the penetration search) on item1 and
  // item2.
  static int Intersect(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2,
                       const ZxCollisionParameters& parameters, ZxCollisionResult& result);
  // The exact pass, preceded by the tessellation pass unless the parameters carry an earlier
  // result of it or ask not to pre-compute. A non-zero status of the tessellation pass is returned
  // as it is, the host's result untouched. A touch or a common volume that the tessellation pass
  // found is kept in the answer when the exact pass finds nothing to replace it.
  static int Calculate(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2,
                       const ZxCollisionParameters& parameters, ZxCollisionResult& result);

  // The box-tree clash test of two tessellations on their prebuilt trees (see
  // ZxCollisionTreeQueries.cpp): the answer is in context (collision type, clearance value, limit
  // distance). The transformations take no part: the trees were filled with their placements.
  // Answers 0, or -1 when a tessellation or a tree is missing or the test failed.
  static int IsCollisionAtDistances(const ZxAnyTessDataPointer* tessellation1,
                                    const ZxAnyTessDataPointer* tessellation2,
                                    ZxCartesianTransformation3d* transformation1,
                                    ZxCartesianTransformation3d* transformation2, BVTree<CAABBoxTree>* tree1,
                                    BVTree<CAABBoxTree>* tree2, CCollisionParamAndResult* context);
  // Whether one of two items whose surfaces do not meet lies inside the other, by the crossings
  // of a line from a point of the candidate inner item with the container's tree. solid k tells
  // that item k is a closed solid; tolerance k the distance within which a crossing of item k's
  // surface is re-examined on its refined faces (from cache). Answers 0 (the answer in included
  // and result), or -1 on failure (included false).
  static int IsInclusion(const ZxRepresentationItem* item1, const ZxRepresentationItem* item2,
                         ZxCartesianTransformation3d* transformation1, ZxCartesianTransformation3d* transformation2,
                         BVTree<CAABBoxTree>* tree1, BVTree<CAABBoxTree>* tree2, bool solid1, bool solid2,
                         double tolerance1, double tolerance2, const ZxCollisionBVTree* cache, bool& included,
                         ZxCollisionResult& result);

protected:
  void SetFaceMode(bool value) { m_faceMode = value; }
  bool GetFaceMode() const { return m_faceMode; }
  void SetPolyBrepMode(bool value) { m_polyBrepMode = value; }
  bool GetPolyBrepMode() const { return m_polyBrepMode; }
  // face 1 or 2 addresses the orientation of the current face of the first or second item.
  // Orientation 1 sets it to 1, 0 clears it, both answering 0; 2 clears it and answers -1 (-1
  // also for another face); any other orientation changes nothing and answers 0.
  int SetFaceOrientation(char orientation, unsigned int face);
  // The orientation byte of face 1 or 2 (0 for another face).
  char GetFaceOrientation(unsigned int face) const;

  // The angle tolerance, in degrees, handed to the kernel by the exact pass.
  double AngdegTolerance() const { return 1.0; }
  double LinearTolerance() const { return m_parameters.ToleranceForCalculation(); }
  double ScaleTolerance() const { return m_parameters.ToleranceForCalculation(); }

  // With the parameters' swap flag set, each answers the field of the other number.
  const ZxArrayOfTessData* GetTessDataArg1() const;
  const ZxArrayOfTessData* GetTessDataArg2() const;
  const ZxAnyTessDataPointer* GetAnyTessDataArg1() const;
  const ZxAnyTessDataPointer* GetAnyTessDataArg2() const;
  const ZxCollisionBrepBoxes* GetOptBrepBox1() const;
  const ZxCollisionBrepBoxes* GetOptBrepBox2() const;

  // The placement of Arg1() (Arg2()): the transformation of its placement reference, or a new
  // identity transformation when the item is not placed.
  ZxPtr<ZxTransformation3d> GetMatrixArg1() const;
  ZxPtr<ZxTransformation3d> GetMatrixArg2() const;

  // After an exact pass that answered 0 on the face couples of tessellationResult, keeps in result
  // what only the tessellation pass can find: the common volume (when the parameters ask for it
  // and the exact pass made none), and, where the exact pass found nothing (solution type 3), an
  // answer that the tessellation pass gave without face couples: a touch within the tolerance
  // (4) or one solid inside the other (1), with interference.
  static void KeepTessellationFindings(const ZxCollisionResult& tessellationResult,
                                       const ZxCollisionParameters& parameters, ZxCollisionResult& result);

  ZxCollisionParameters& Parameters() { return m_parameters; }
  const ZxCollisionParameters& Parameters() const { return m_parameters; }

private:
  bool m_faceMode = false;
  bool m_polyBrepMode = false;
  char m_faceOrientation1 = 0;
  char m_faceOrientation2 = 0;
  ZxCollisionParameters m_parameters;
};

// A computation on a first item, which the object refers to and never owns.
class ZX_AVEL_API ZxCollisionBrep : public ZxCollision
{
public:
  ~ZxCollisionBrep() override;

  const ZxRepresentationItem* Arg1() const override { return m_item1; }

protected:
  explicit ZxCollisionBrep(const ZxRepresentationItem* item1) : m_item1(item1) {}
  ZxCollisionBrep(const ZxCollisionBrep& source) = default;
  ZxCollisionBrep& operator=(const ZxCollisionBrep& source) = default;

private:
  const ZxRepresentationItem* m_item1 = nullptr;
};

// The computation on two items that the entry points build.
class ZX_AVEL_API ZxCollisionBrepBrep : public ZxCollisionBrep
{
public:
  ~ZxCollisionBrepBrep() override;

  const ZxRepresentationItem* Arg2() const override { return m_item2; }
  int CalculateExact(ZxCollisionResult& result) override;

  // The intersection request on a built object: -1 at once (the result untouched) when a
  // tessellation pointer is missing or a face box set of the parameters is unusable; otherwise
  // the status of the penetration search when the parameters ask for it, else that of the
  // tessellation pass.
  int RunIntersect(ZxCollisionResult& result);

protected:
  // The object of one request, by the swap rule: the items are exchanged when item1 is not a
  // polybrep model and item2 is one; the copy of the parameters then has its swap flag toggled,
  // so that the swap-aware getters answer each item's own tessellation and box set.
  ZxCollisionBrepBrep(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2,
                      const ZxCollisionParameters& parameters);
  ZxCollisionBrepBrep(const ZxCollisionBrepBrep& source) = default;
  ZxCollisionBrepBrep& operator=(const ZxCollisionBrepBrep& source) = default;

  // True when the object holds the host's items in the reverse order.
  bool ItemsSwapped() const { return m_itemsSwapped; }

  // 0 when every face box set of the parameters is initialised and holds one box per face of its
  // item's tessellation (a tessellation pointer that selects one face takes the whole set); -1
  // otherwise.
  int CheckOptBrepBoxes() const;

  // The tessellation pass.
  int ComputeBrepBrepIntersect(ZxCollisionResult& result);
  // The penetration search.
  int ComputePenetration(ZxCollisionResult& result);

private:
  friend class ZxCollision;

  const ZxRepresentationItem* m_item2 = nullptr;
  bool m_itemsSwapped = false;
};
