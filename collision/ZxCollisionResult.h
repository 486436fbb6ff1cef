#pragma once
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/model/ZxStep.h>

#include "foundation/ZxAvelExport.h"

class ZxAnyTessData;
class ZxPolyBrepModel;
class ZxTransformation3d;

// The answer of an interference request. The first and second items are those of the computation
// object: after the entry point swapped the items, the first index of each face couple is a face
// of the host's second item (and the codes 6 and 7 are exchanged accordingly).
//
// Solution types:
//   0 no interference found
//   1 the items intersect (also: the same solid twice, an inclusion as the passes report it, a
//     penetration, or both items polybrep models with an intersection or a common volume)
//   2 the faces touch without intersecting (exact pass)
//   3 the exact pass is under way or found nothing
//   4 the items touch (within the tolerance) but do not intersect; for the penetration search:
//     the solids do not penetrate
//   5 the items intersect, not both of them polybrep models (tessellation pass)
//   6 the first item lies inside the second, 7 the second inside the first (inclusion tests only)
class ZX_AVEL_API ZxCollisionResult : public ZxStep
{
public:
  ZxCollisionResult(int solutionType = 0, bool intersectExist = false);
  // The object base is default-constructed, not copied; every field is copied, the items and the
  // polybrep model shared (their counts raised).
  ZxCollisionResult(const ZxCollisionResult& source);
  ZxCollisionResult& operator=(const ZxCollisionResult& source);
  ~ZxCollisionResult() override;

  // Resets the record for a new request: solution type 0, no interference, no face couple, point
  // or curve result, no polybrep and clash value 0. The storage of the three arrays is kept; the
  // items they referred to are released.
  void Init();

  // Appends a couple (face of the first item, face of the second item); duplicates are kept.
  void AddFaceIntersect(int face1, int face2);
  // The couples stored flat: element 2k is a face of the first item, 2k + 1 the face of the second
  // item that it meets.
  const ZxTArray<int>& GetFaceIntersect() const { return m_faceCouples; }
  ZxTArray<int>& GetFaceIntersect() { return m_faceCouples; }

  void AddPointResult(ZxPtr<ZxRepresentationItem> item);
  const ZxSArray<ZxPtr<ZxRepresentationItem>>& GetPointResults() const { return m_pointResults; }
  ZxSArray<ZxPtr<ZxRepresentationItem>>& GetPointResults() { return m_pointResults; }
  void AddCurveResult(ZxPtr<ZxRepresentationItem> item);
  const ZxSArray<ZxPtr<ZxRepresentationItem>>& GetCurveResults() const { return m_curveResults; }
  ZxSArray<ZxPtr<ZxRepresentationItem>>& GetCurveResults() { return m_curveResults; }

  // The common volume as a polybrep model item, or null.
  void SetPolyBrep(const ZxPtr<ZxPolyBrepModel>& polyBrep);
  const ZxPtr<ZxPolyBrepModel>& GetPolyBrep() const { return m_polyBrep; }

  // The penetration depth, when the penetration search was asked to measure it.
  void SetClashValue(const double& value) { m_clashValue = value; }
  const double& GetClashValue() const { return m_clashValue; }

  void SetSolutionType(int value) { m_solutionType = value; }
  int SolutionType() const { return m_solutionType; }
  void SetIntersectExist(bool value) { m_intersectExist = value; }
  bool IntersectExist() const { return m_intersectExist; }

  // Scales every curve result (the polybrep model) by 1 / factor; a factor of 0 changes nothing.
  void ScaleCurve(double factor);
  void ScalePolyBrep(double factor);

private:
  int m_solutionType = 0;
  bool m_intersectExist = false;
  ZxTArray<int> m_faceCouples;
  ZxSArray<ZxPtr<ZxRepresentationItem>> m_pointResults;
  ZxSArray<ZxPtr<ZxRepresentationItem>> m_curveResults;
  ZxPtr<ZxPolyBrepModel> m_polyBrep;
  double m_clashValue = 0.0;
};

// Hands a whole solid's tessellation back as the common volume: a new polybrep model item made
// from tessellation, moved by placement (null: not moved), becomes the result's polybrep. Answers
// 0, or -1 when the item cannot be made (the result is not changed).
ZX_AVEL_API int SetVolumeResultFromTess(const ZxAnyTessData* tessellation, ZxTransformation3d* placement,
                                        ZxCollisionResult& result);
