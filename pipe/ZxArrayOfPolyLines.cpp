/*
 * Tidies a list of polylines held by handle: each can simplify itself, repeats are dropped, and
 * polylines that share an end point are joined into longer ones. The three operations use the same
 * list and stored precision. Dropping and joining compare points with one test and build their
 * result beside the list, which is replaced only when something changed.
 */
#include "pipe/ZxArrayOfPolyLines.h"

#include <cstdint>

#include <zx/base/ZxStrongAssertFailed.h>

namespace
{
bool PointsMatch(const ZxgVector3d& p, const ZxgVector3d& q, double precision)
{
  const double dx = p.x - q.x;
  const double dy = p.y - q.y;
  const double dz = p.z - q.z;
  // Squared distance against the bare precision: 0.01 matches points less than 0.1 apart, and 0
  // matches nothing, not even equal points.
  return dx * dx + dy * dy + dz * dz < precision;
}

// The points of a held polyline; a null handle throws.
const ZxTStructArray<ZxgVector3d>& PointsOf(const ZxPtr<ZxgPolyLine>& polyLine)
{
  return polyLine->GetPoints();
}
} // namespace

bool IsSamePolyLine(const ZxTStructArray<ZxgVector3d>& a, const ZxPtr<ZxgPolyLine>& b, double precision)
{
  const ZxTStructArray<ZxgVector3d>& pb = PointsOf(b);
  const std::uint32_t n = a.GetCount();
  if (n != pb.GetCount() || n == 0)
    return false;

  // Cheap rejection before the two full passes. It does not accept anything by itself: the closed
  // outline 0 1 2 0 against 1 2 0 1 passes here, then fails in both directions.
  bool firstFound = false;
  for (std::uint32_t k = 0; k < n && !firstFound; ++k)
    firstFound = PointsMatch(a.GetData()[0], pb.GetData()[k], precision);
  if (!firstFound)
    return false;

  bool forward = true;
  for (std::uint32_t i = 0; i < n && forward; ++i)
    forward = PointsMatch(a.GetData()[i], pb.GetData()[i], precision);
  if (forward)
    return true;

  for (std::uint32_t i = 0; i < n; ++i)
    if (!PointsMatch(a.GetData()[i], pb.GetData()[n - 1 - i], precision))
      return false;
  return true;
}

ZxArrayOfPolyLines::ZxArrayOfPolyLines(const ZxSArray<ZxPtr<ZxgPolyLine>>& polyLines, double precision)
  : m_polyLines(polyLines), m_precision(precision)
{
}

void ZxArrayOfPolyLines::SetPolyLines(const ZxSArray<ZxPtr<ZxgPolyLine>>& polyLines)
{
  m_polyLines = polyLines;
}

int ZxArrayOfPolyLines::Simplify()
{
  const int count = int(m_polyLines.GetCount());
  // Changes the polylines themselves, so other holders of the same handles see it too. The answer
  // counts polylines, not removed points.
  for (int i = 0; i < count; ++i)
    m_polyLines[i]->Simplify(&m_precision);
  return count;
}

int ZxArrayOfPolyLines::Check()
{
  const std::uint32_t n = m_polyLines.GetCount();
  // Fewer than two polylines, or two different ones: nothing changes and the answer is 0 (callers
  // test for it), not the count.
  if (n < 2)
    return 0;
  if (n == 2 && !IsSamePolyLine(PointsOf(m_polyLines[0]), m_polyLines[1], m_precision))
    return 0;

  ZxTArray<std::uint8_t> removed;
  removed.SetCapacity(n);
  for (std::uint32_t i = 0; i < n; ++i)
    removed.Add(0);

  bool anyRemoved = false;
  for (std::uint32_t i = 0; i + 1 < n; ++i)
  {
    if (removed[int(i)] != 0)
      continue;
    const ZxTStructArray<ZxgVector3d>& points = PointsOf(m_polyLines[int(i)]);
    for (std::uint32_t j = i + 1; j < n; ++j)
    {
      if (removed[int(j)] != 0)
        continue;
      if (IsSamePolyLine(points, m_polyLines[int(j)], m_precision))
      {
        // The earlier copy goes and the last one stays: in A B A A, entries 0 and 2 are marked,
        // leaving B and the final A.
        removed[int(i)] = 1;
        anyRemoved = true;
        break;
      }
    }
  }

  if (anyRemoved)
  {
    // Marking first and rebuilding only now keeps the indices and points valid during the
    // comparison.
    ZxSArray<ZxPtr<ZxgPolyLine>> kept;
    for (std::uint32_t i = 0; i < n; ++i)
      if (removed[int(i)] == 0)
        kept.Add(m_polyLines[int(i)]);
    m_polyLines.RemoveAll();
    SetPolyLines(kept);
  }
  return int(m_polyLines.GetCount());
}

ZxPtr<ZxgPolyLine> ZxArrayOfPolyLines::JoinTwo(const ZxPtr<ZxgPolyLine>& a, const ZxPtr<ZxgPolyLine>& b,
                                               double precision)
{
  const ZxTStructArray<ZxgVector3d>& pa = PointsOf(a);
  const ZxTStructArray<ZxgVector3d>& pb = PointsOf(b);
  const int na = int(pa.GetCount());
  const int nb = int(pb.GetCount());
  ZxStrongAssert(na > 0 && nb > 0);

  const ZxgVector3d* A = pa.GetData();
  const ZxgVector3d* B = pb.GetData();
  ZxTStructArray<ZxgVector3d> joined;
  // The shared point is kept once: 3 and 2 points give 4.
  joined.SetCapacity(std::uint32_t(na + nb - 1));
  // a keeps its direction in all four cases and b is turned when needed: p q r with p s gives s p
  // q r. When both ends meet, the first matching case wins and the result is closed.
  if (PointsMatch(A[0], B[0], precision))
  {
    for (int k = nb - 1; k >= 1; --k)
      joined.Add(B[k]);
    for (int k = 0; k < na; ++k)
      joined.Add(A[k]);
  }
  else if (PointsMatch(A[0], B[nb - 1], precision))
  {
    for (int k = 0; k < nb; ++k)
      joined.Add(B[k]);
    for (int k = 1; k < na; ++k)
      joined.Add(A[k]);
  }
  else if (PointsMatch(A[na - 1], B[0], precision))
  {
    for (int k = 0; k < na; ++k)
      joined.Add(A[k]);
    for (int k = 1; k < nb; ++k)
      joined.Add(B[k]);
  }
  else if (PointsMatch(A[na - 1], B[nb - 1], precision))
  {
    for (int k = 0; k < na; ++k)
      joined.Add(A[k]);
    for (int k = nb - 2; k >= 0; --k)
      joined.Add(B[k]);
  }
  else
  {
    // No common end is an ordinary answer, told by the null handle.
    return ZxPtr<ZxgPolyLine>();
  }

  ZxPtr<ZxgPolyLine> made;
  ZxgPolyLine::Create(joined, 3, made);
  return made;
}

bool ZxArrayOfPolyLines::JoinPolyLines(double precision, ZxSArray<ZxPtr<ZxgPolyLine>>& out)
{
  out.RemoveAll();
  const std::uint32_t n = m_polyLines.GetCount();
  ZxSArray<ZxPtr<ZxgPolyLine>> work(m_polyLines);
  ZxTArray<std::uint8_t> joinedAway;
  joinedAway.SetCapacity(n);
  for (std::uint32_t i = 0; i < n; ++i)
    joinedAway.Add(0);

  bool anyJoin = false;
  for (std::uint32_t i = 0; i < n; ++i)
  {
    if (joinedAway[int(i)] != 0)
      continue;
    std::uint32_t j = i + 1;
    while (j < n)
    {
      if (joinedAway[int(j)] == 0)
      {
        ZxPtr<ZxgPolyLine> joined = JoinTwo(work[int(i)], work[int(j)], precision);
        if (!joined.IsNull())
        {
          work[int(i)] = joined;
          joinedAway[int(j)] = 1;
          anyJoin = true;
          // Start again, since the new ends may meet a line already passed: p q, r s, q r joins
          // the third first, then the second. Each restart uses up one line, so the loop ends.
          j = i + 1;
          continue;
        }
      }
      ++j;
    }
  }

  if (!anyJoin)
    return false;
  for (std::uint32_t i = 0; i < n; ++i)
    if (joinedAway[int(i)] == 0)
      out.Add(work[int(i)]);
  return true;
}

// The answer is 0 whether or not anything was joined. Repeats are best dropped by Check first: p q
// held twice would join into q p q.
int ZxArrayOfPolyLines::Join()
{
  if (m_polyLines.GetCount() < 2)
    return 0;
  ZxSArray<ZxPtr<ZxgPolyLine>> joined;
  if (JoinPolyLines(m_precision, joined))
    SetPolyLines(joined);
  return 0;
}
