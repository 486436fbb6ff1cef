#include "distance/ZxDistanceCompositeCurve.h"

#include <cfloat>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/base/ZxTypeIds.h>
#include <zx/curves/ZxgCompositeCurve.h>

namespace
{
// The segments of a composite curve item: its basis curves (held by the composite) with one
// interval each, and the item that stands for them when a segment item is made.
class CompositeSegments
{
public:
  // 0, or -1 when the item is not a composite curve or its segments cannot be had.
  int Init(const ZxCurve& item)
  {
    if (!item.IsComposite())
      return -1;
    m_item = &item;
    const ZxCurveGeometry geometry(item);
    const auto* composite = geometry.curve != nullptr && geometry.curve->IsKindOf(ZxTypeId_CompositeCurve)
                              ? dynamic_cast<const ZxgCompositeCurve*>(geometry.curve)
                              : nullptr;
    if (composite == nullptr)
      return -1;
    m_context = geometry.context;
    ZxgInterval whole;
    return composite->GetSegments(whole, m_curves, m_intervals, nullptr) == 0 ? 0 : -1;
  }

  int Count() const { return int(m_curves.GetCount()); }

  // A new curve item for segment i, placed as the composite item: 0, or -1 when it cannot be made.
  int MakeItem(int i, ZxPtr<ZxRepresentationItem>& segment) const
  {
    ZxPtr<ZxRepresentationItem> curves;
    ZxCompositeCurve::GetCurves(m_context, curves);
    const ZxgCurve* basis = m_curves[i];
    const ZxgInterval& interval = m_intervals[i];
    if (ZxCompositeCurve::GetCurve(basis, &interval, curves, segment) != 0)
      return -1;
    ZxStrongAssert(!segment.IsNull());
    ZxRepresentationItem::SetCartesianTransformation(*segment, m_item->GetPlacement());
    return 0;
  }

private:
  const ZxCurve* m_item = nullptr;
  ZxPtr<ZxRepresentationItem> m_context;
  ZxTArray<ZxgCurve*> m_curves;
  ZxSArray<ZxgInterval> m_intervals;
};

const ZxCurve& AsCurve(const ZxRepresentationItem& item)
{
  return static_cast<const ZxCurve&>(item);
}

// Whether the answers of one segment (or segment pair) replace the pair's results: a value
// strictly below the running minimum (the first segment reaching the minimum stays), or, with
// latestTie, at most the minimum (the last one stays).
bool TakeAnswers(const ZxSArray<ZxDistanceResult>& answers, bool latestTie, double& minimum)
{
  bool take = false;
  for (int k = 0; k < int(answers.GetCount()); ++k)
  {
    const double value = answers[k].Result();
    if (value < minimum || (latestTie && value <= minimum))
    {
      minimum = value;
      take = true;
    }
  }
  return take;
}

// Walks the segments of composite, measuring each with measure(segment, answers); the pair's
// results become the answers of the first segment that reached the overall minimum. 0 when some
// segment answered, -1 when none did or a segment item could not be made (the results taken
// before stay).
template <class Measure>
int WalkSegments(const ZxCurve& composite, ZxSArray<ZxDistanceResult>& results, Measure measure)
{
  CompositeSegments segments;
  if (segments.Init(composite) != 0)
    return -1;
  double minimum = DBL_MAX;
  for (int i = 0; i < segments.Count(); ++i)
  {
    ZxPtr<ZxRepresentationItem> segment;
    if (segments.MakeItem(i, segment) != 0)
      return -1;
    ZxSArray<ZxDistanceResult> answers;
    if (measure(AsCurve(*segment), answers) != 0)
      continue;
    if (TakeAnswers(answers, false, minimum))
      results = answers;
  }
  return results.GetCount() > 0 ? 0 : -1;
}
} // namespace

ZxDistancePointCompositeCurve::~ZxDistancePointCompositeCurve() = default;

int ZxDistancePointCompositeCurve::Calculate()
{
  m_results.SetSize(0);
  return WalkSegments(SecondCurve(), m_results, [this](const ZxCurve& segment, ZxSArray<ZxDistanceResult>& answers) {
    return ZxDistancePoint::Calculate(Point(), segment, m_parameters, answers);
  });
}

ZxDistanceCurveCompositeCurve::~ZxDistanceCurveCompositeCurve() = default;

const ZxRepresentationItem& ZxDistanceCurveCompositeCurve::Arg2() const
{
  return *m_composite;
}

int ZxDistanceCurveCompositeCurve::Calculate()
{
  m_results.SetSize(0);
  return WalkSegments(*m_composite, m_results, [this](const ZxCurve& segment, ZxSArray<ZxDistanceResult>& answers) {
    return ZxDistanceCurve::Calculate(Curve(), segment, m_parameters, answers, nullptr, nullptr);
  });
}

ZxDistanceCompositeCurveBrep::~ZxDistanceCompositeCurveBrep() = default;

const ZxRepresentationItem& ZxDistanceCompositeCurveBrep::Arg2() const
{
  return *m_model;
}

int ZxDistanceCompositeCurveBrep::Calculate()
{
  m_results.SetSize(0);
  return WalkSegments(Curve(), m_results, [this](const ZxCurve& segment, ZxSArray<ZxDistanceResult>& answers) {
    return ZxDistanceCurve::Calculate(segment, *m_model, m_parameters, answers, nullptr, nullptr);
  });
}

ZxDistanceCompositeCurveCompositeCurve::~ZxDistanceCompositeCurveCompositeCurve() = default;

const ZxRepresentationItem& ZxDistanceCompositeCurveCompositeCurve::Arg2() const
{
  return *m_composite2;
}

int ZxDistanceCompositeCurveCompositeCurve::Calculate()
{
  m_results.SetSize(0);
  CompositeSegments first;
  CompositeSegments second;
  if (first.Init(Curve()) != 0 || second.Init(*m_composite2) != 0)
    return -1;
  double minimum = DBL_MAX;
  for (int i = 0; i < first.Count(); ++i)
  {
    ZxPtr<ZxRepresentationItem> segment1;
    if (first.MakeItem(i, segment1) != 0)
      return -1;
    for (int j = 0; j < second.Count(); ++j)
    {
      ZxPtr<ZxRepresentationItem> segment2;
      if (second.MakeItem(j, segment2) != 0)
        return -1;
      ZxSArray<ZxDistanceResult> answers;
      if (ZxDistanceCurve::Calculate(AsCurve(*segment1), *segment2, m_parameters, answers, nullptr, nullptr) != 0)
        continue;
      // Equal values replace: the last segment pair that reached the minimum stays.
      if (TakeAnswers(answers, true, minimum))
        m_results = answers;
    }
  }
  return m_results.GetCount() > 0 ? 0 : -1;
}
