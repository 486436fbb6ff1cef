// The entry points of the distance request: the kinds of the two items select one pair class.
#include <zx/base/ZxTypeIds.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxPoint.h>

#include "distance/ZxDistance.h"
#include "distance/ZxDistanceBrepBrep.h"
#include "distance/ZxDistanceCompositeCurve.h"
#include "distance/ZxDistanceCurveCurve.h"
#include "distance/ZxDistanceCurveModel.h"
#include "distance/ZxDistancePointCurve.h"
#include "distance/ZxDistancePointModel.h"
#include "distance/ZxDistancePolyBrep.h"

namespace
{
// The item as its class when it answers that kind; null otherwise.
const ZxPoint* AsPoint(const ZxRepresentationItem& item)
{
  // Both tests must pass: an item that answers the kind but is not of the class also gives null,
  // and the dispatch then goes on to its next kind test.
  return item.IsKindOf(ZxTypeId_Point) ? dynamic_cast<const ZxPoint*>(&item) : nullptr;
}

const ZxCurve* AsCurve(const ZxRepresentationItem& item)
{
  return item.IsKindOf(ZxTypeId_Curve) ? dynamic_cast<const ZxCurve*>(&item) : nullptr;
}

const ZxBrepModel* AsBrep(const ZxRepresentationItem& item)
{
  return item.IsKindOf(ZxTypeId_BrepModel) ? dynamic_cast<const ZxBrepModel*>(&item) : nullptr;
}

bool IsPolyBrep(const ZxRepresentationItem& item)
{
  // The kind test alone decides, with no cast to a class, so poly-B-rep models travel through the
  // dispatch as plain ZxRepresentationItem references.
  return item.IsKindOf(ZxTypeId_PolyBrepModel);
}

// A copy of the record with the swap flag set, for a request run with the items exchanged.
ZxDistanceParameters Swapped(const ZxDistanceParameters& parameters)
{
  // The tessellation pointers and face indices are copied in the caller's order, and the flag
  // alone tells the getters to read them crosswise. With face indices 3 and 7 stored as 1 and 2,
  // FaceIndex1() of the copy answers 7, the face of the caller's second item, which now runs
  // first. The flag is set, not toggled, which suffices because a request started at
  // ZxDistance::Calculate is exchanged at most once.
  ZxDistanceParameters copy(parameters);
  copy.SetSwap12(true);
  return copy;
}

// Builds the pair on the stack, runs it on the record and hands its results to the caller,
// whatever the status. An exception leaves the caller's array as it was.
template <class Pair, class First, class Second>
int RunPair(const First& first, const Second& second, const ZxDistanceParameters& parameters,
            ZxSArray<ZxDistanceResult>& results)
{
  Pair pair(first, second);
  // The record has to be in place before Calculate runs. The results are taken over even on
  // failure, so a pair that fails replaces the caller's array with whatever it had gathered.
  pair.SetParameters(parameters);
  const int status = pair.Calculate();
  results = pair.Results();
  return status;
}
} // namespace

// Classifies the first item only; the entry point it calls classifies the second. Pair classes
// exist for one order of kinds: point, curve, composite curve, poly-B-rep, B-rep. A request in the
// reverse order is exchanged and flagged: a B-rep against a plain curve goes to ZxDistanceBrep,
// from there to ZxDistanceCurve with the swap flag set, and runs as ZxDistanceCurveBrep. When no
// kind matches, the answer is -1 and results is not touched.
int ZxDistance::Calculate(const ZxRepresentationItem& item1, const ZxRepresentationItem& item2,
                          const ZxDistanceParameters& parameters, ZxSArray<ZxDistanceResult>& results)
{
  if (const ZxPoint* point = AsPoint(item1))
    return ZxDistancePoint::Calculate(*point, item2, parameters, results);
  if (const ZxCurve* curve = AsCurve(item1))
  {
    // A composite also answers the curve kind, so it has to be singled out before the plain curve
    // route is taken.
    if (curve->IsComposite())
      return ZxDistanceCompositeCurve::Calculate(*curve, item2, parameters, results);
    return ZxDistanceCurve::Calculate(*curve, item2, parameters, results, nullptr, nullptr);
  }
  if (IsPolyBrep(item1))
    return ZxDistancePolyBrep::Calculate(item1, item2, parameters, results);
  if (const ZxBrepModel* brep = AsBrep(item1))
    return ZxDistanceBrep::Calculate(*brep, item2, parameters, results);
  return -1;
}

// A point ranks first among the kinds, so nothing is exchanged here. The record goes on unchanged,
// with a swap flag that an exchanging entry point may have set.
int ZxDistancePoint::Calculate(const ZxPoint& point, const ZxRepresentationItem& item2,
                               const ZxDistanceParameters& parameters, ZxSArray<ZxDistanceResult>& results)
{
  if (const ZxPoint* point2 = AsPoint(item2))
    return RunPair<ZxDistancePointPoint>(point, *point2, parameters, results);
  if (const ZxCurve* curve = AsCurve(item2))
  {
    if (curve->IsComposite())
      return RunPair<ZxDistancePointCompositeCurve>(point, *curve, parameters, results);
    return RunPair<ZxDistancePointCurve>(point, *curve, parameters, results);
  }
  if (IsPolyBrep(item2))
    return RunPair<ZxDistancePointPolyBrep>(point, item2, parameters, results);
  if (const ZxBrepModel* brep = AsBrep(item2))
    return RunPair<ZxDistancePointBrep>(point, *brep, parameters, results);
  return -1;
}

// The two tessellation arrays are unnamed and not read; the callers in the dispatch pass null, and
// tessellations reach the pair through the parameter record.
int ZxDistanceCurve::Calculate(const ZxCurve& curve, const ZxRepresentationItem& item2,
                               const ZxDistanceParameters& parameters, ZxSArray<ZxDistanceResult>& results,
                               const ZxArrayOfTessData*, const ZxArrayOfTessData*)
{
  if (const ZxPoint* point = AsPoint(item2))
    return ZxDistancePoint::Calculate(*point, curve, Swapped(parameters), results);
  // The exclusion is tested before the cast, so an excluded curve is not paired as a curve. It
  // still meets the two model tests below and ends in -1 if it answers neither.
  if (const ZxCurve* curve2 = item2.IsKindOf(ZxTypeId_CurveExcludedFromDispatch) ? nullptr : AsCurve(item2))
  {
    if (curve2->IsComposite())
      return RunPair<ZxDistanceCurveCompositeCurve>(curve, *curve2, parameters, results);
    return RunPair<ZxDistanceCurveCurve>(curve, *curve2, parameters, results);
  }
  if (IsPolyBrep(item2))
    return RunPair<ZxDistanceCurvePolyBrep>(curve, item2, parameters, results);
  if (const ZxBrepModel* brep = AsBrep(item2))
    return RunPair<ZxDistanceCurveBrep>(curve, *brep, parameters, results);
  return -1;
}

int ZxDistanceCompositeCurve::Calculate(const ZxCurve& composite, const ZxRepresentationItem& item2,
                                        const ZxDistanceParameters& parameters, ZxSArray<ZxDistanceResult>& results)
{
  // Segment pairs are measured without the parallel-line test.
  ZxDistanceParameters own(parameters);
  // The change is made on a copy because the caller's record is const. Each branch below must pass
  // own, not parameters, or the setting would be lost on that route.
  own.SetTestParallelLines(false);
  if (const ZxPoint* point = AsPoint(item2))
    return ZxDistancePoint::Calculate(*point, composite, Swapped(own), results);
  if (const ZxCurve* curve2 = AsCurve(item2))
  {
    if (curve2->IsComposite())
      return RunPair<ZxDistanceCompositeCurveCompositeCurve>(composite, *curve2, own, results);
    return ZxDistanceCurve::Calculate(*curve2, composite, Swapped(own), results, nullptr, nullptr);
  }
  // One pair class serves both model kinds, so AsBrep is used only as a test and the item is
  // passed on uncast.
  if (IsPolyBrep(item2) || AsBrep(item2) != nullptr)
    return RunPair<ZxDistanceCompositeCurveBrep>(composite, item2, own, results);
  return -1;
}

int ZxDistancePolyBrep::Calculate(const ZxRepresentationItem& polyBrep, const ZxRepresentationItem& item2,
                                  const ZxDistanceParameters& parameters, ZxSArray<ZxDistanceResult>& results)
{
  // The entry point takes any item: one that is not a poly-B-rep model has no pair here.
  if (!IsPolyBrep(polyBrep))
    return -1;
  if (const ZxPoint* point = AsPoint(item2))
    return ZxDistancePoint::Calculate(*point, polyBrep, Swapped(parameters), results);
  if (IsPolyBrep(item2))
    return RunPair<ZxDistancePolyBrepPolyBrep>(polyBrep, item2, parameters, results);
  if (const ZxCurve* curve = AsCurve(item2))
  {
    // ZxDistanceCompositeCurve is entered rather than the pair class directly, so that the
    // parallel-line test is also switched off for this order of items.
    if (curve->IsComposite())
      return ZxDistanceCompositeCurve::Calculate(*curve, polyBrep, Swapped(parameters), results);
    return ZxDistanceCurve::Calculate(*curve, polyBrep, Swapped(parameters), results, nullptr, nullptr);
  }
  if (const ZxBrepModel* brep = AsBrep(item2))
    return RunPair<ZxDistancePolyBrepBrep>(polyBrep, *brep, parameters, results);
  return -1;
}

int ZxDistanceBrep::Calculate(const ZxBrepModel& brep, const ZxRepresentationItem& item2,
                              const ZxDistanceParameters& parameters, ZxSArray<ZxDistanceResult>& results)
{
  if (const ZxPoint* point = AsPoint(item2))
    return ZxDistancePoint::Calculate(*point, brep, Swapped(parameters), results);
  if (const ZxCurve* curve = AsCurve(item2))
  {
    if (curve->IsComposite())
      return ZxDistanceCompositeCurve::Calculate(*curve, brep, Swapped(parameters), results);
    return ZxDistanceCurve::Calculate(*curve, brep, Swapped(parameters), results, nullptr, nullptr);
  }
  // The poly-B-rep comes first in the mixed pair, so this order is exchanged too. The guard at the
  // start of the callee holds, as the kind was just tested.
  if (IsPolyBrep(item2))
    return ZxDistancePolyBrep::Calculate(item2, brep, Swapped(parameters), results);
  if (const ZxBrepModel* brep2 = AsBrep(item2))
    return RunPair<ZxDistanceBrepBrep>(brep, *brep2, parameters, results);
  return -1;
}
