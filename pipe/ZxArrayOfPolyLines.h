#pragma once
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/curves/ZxgPolyLine.h>

#include "foundation/ZxAvelExport.h"

// True when the polyline b has the points a, in the same or in the reverse order. Two points
// match when their SQUARED distance is below precision.
ZX_AVEL_API bool IsSamePolyLine(const ZxTStructArray<ZxgVector3d>& a, const ZxPtr<ZxgPolyLine>& b, double precision);

// Polylines with a matching precision, and three clean-ups on them. Points match when their
// squared distance is below dPrecision (so the default 1e-5 lets points about 0.00316 apart
// match).
class ZX_AVEL_API ZxArrayOfPolyLines
{
public:
  ZxArrayOfPolyLines() = default;
  ZxArrayOfPolyLines(const ZxSArray<ZxPtr<ZxgPolyLine>>& polyLines, double precision);
  ZxArrayOfPolyLines(const ZxArrayOfPolyLines& source) = default;
  ZxArrayOfPolyLines& operator=(const ZxArrayOfPolyLines& source) = default;
  ~ZxArrayOfPolyLines() = default;

  // Releases every polyline; the precision stays.
  void RemoveAll() { m_polyLines.RemoveAll(); }
  // The held polylines become exactly polyLines, in order.
  void SetPolyLines(const ZxSArray<ZxPtr<ZxgPolyLine>>& polyLines);
  // Appends every polyline of polyLines in order.
  void Append(const ZxSArray<ZxPtr<ZxgPolyLine>>& polyLines) { m_polyLines.Append(polyLines); }
  const ZxSArray<ZxPtr<ZxgPolyLine>>& PolyLines() const { return m_polyLines; }
  double& dPrecision() { return m_precision; }

  // Simplifies every polyline in place with the precision; answers the number of polylines.
  int Simplify();
  // Removes the polylines that repeat a later one (of equal ones the last stays); answers the
  // number of polylines held afterwards, except that fewer than two polylines, or two different
  // ones, answer 0 (nothing changes).
  int Check();
  // Chains the polylines whose ends match into longer ones, in place. Answers 0.
  int Join();

  // Joins every pair of polylines whose ends match; out receives the polylines left, in order,
  // and the answer is true when at least one join happened (else out stays empty).
  bool JoinPolyLines(double precision, ZxSArray<ZxPtr<ZxgPolyLine>>& out);
  // The new polyline made of a and b joined at their first matching ends (first-first,
  // first-last, last-first, last-last), or null when no ends match.
  static ZxPtr<ZxgPolyLine> JoinTwo(const ZxPtr<ZxgPolyLine>& a, const ZxPtr<ZxgPolyLine>& b, double precision);

private:
  ZxSArray<ZxPtr<ZxgPolyLine>> m_polyLines;
  double m_precision = 1e-5;
};
