// Constrained triangulation in a plane: segment splitting with welding, incremental Delaunay
// insertion, constraint recovery by cavity re-triangulation, region selection by boundary loops.
#include <zx/geom/ZxgConstrainedTriangulation.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <utility>

namespace
{
// ---- Exact arithmetic on floating-point expansions ----

inline void TwoSum(double a, double b, double& x, double& y)
{
  // x is the rounded sum and y the exact rounding error, so x + y equals a + b as real numbers,
  // whichever operand is larger. This holds only under strict IEEE evaluation; a build that lets
  // the compiler reassociate would reduce y to zero and break ExactOrient.
  x = a + b;
  const double bv = x - a;
  const double av = x - bv;
  const double br = b - bv;
  const double ar = a - av;
  y = ar + br;
}

inline void Split(double a, double& hi, double& lo)
{
  // Cuts a into two halves short enough that the product of two such halves is exact in a double.
  // TwoProduct depends on this to recover its rounding error.
  const double c = 134217729.0 * a; // 2^27 + 1
  const double big = c - a;
  hi = c - big;
  lo = a - hi;
}

inline void TwoProduct(double a, double b, double& x, double& y)
{
  x = a * b;
  double ahi, alo, bhi, blo;
  Split(a, ahi, alo);
  Split(b, bhi, blo);
  // Subtracts the partial products from x, largest first, so that y ends as the exact difference
  // between a * b and the rounded x.
  const double err1 = x - ahi * bhi;
  const double err2 = err1 - alo * bhi;
  const double err3 = err2 - ahi * blo;
  y = alo * blo - err3;
}

// Adds b to the nonoverlapping expansion e (n components, smallest first), in place; answers the
// new component count (at most n + 1; zero components dropped).
int GrowExpansion(double* e, int n, double b)
{
  double q = b;
  int m = 0;
  // Carries the running sum q upwards through the components and stores the error left at each
  // step. Writing in place works because m never exceeds i, so e[m] has already been read.
  for (int i = 0; i < n; ++i)
  {
    double sum, err;
    TwoSum(q, e[i], sum, err);
    q = sum;
    if (err != 0.0)
      e[m++] = err;
  }
  // An all-zero result keeps a single zero component, so the count returned is at least 1.
  if (q != 0.0 || m == 0)
    e[m++] = q;
  return m;
}

int ExactOrient(const double a[2], const double b[2], const double c[2])
{
  // (ax - cx)(by - cy) - (ay - cy)(bx - cx), each difference as an exact two-term sum.
  double acx, acxt, bcx, bcxt, acy, acyt, bcy, bcyt;
  TwoSum(a[0], -c[0], acx, acxt);
  TwoSum(b[0], -c[0], bcx, bcxt);
  TwoSum(a[1], -c[1], acy, acyt);
  TwoSum(b[1], -c[1], bcy, bcyt);
  const double left[2] = {acx, acxt};
  const double right1[2] = {bcy, bcyt};
  const double lower[2] = {acy, acyt};
  const double right2[2] = {bcx, bcxt};
  // Four loop passes make four GrowExpansion calls each, and a call adds at most one component, so
  // no more than 16 entries are used.
  double e[40];
  int n = 0;
  for (int i = 0; i < 2; ++i)
  {
    for (int j = 0; j < 2; ++j)
    {
      double x, y;
      TwoProduct(left[i], right1[j], x, y);
      n = GrowExpansion(e, n, y);
      n = GrowExpansion(e, n, x);
      TwoProduct(lower[i], right2[j], x, y);
      n = GrowExpansion(e, n, -y);
      n = GrowExpansion(e, n, -x);
    }
  }
  // Components do not overlap, so the largest nonzero one outweighs the sum of all smaller ones
  // and its sign is the sign of the determinant.
  for (int i = n - 1; i >= 0; --i)
  {
    if (e[i] > 0.0)
      return 1;
    if (e[i] < 0.0)
      return -1;
  }
  return 0;
}

inline int Orient(const double a[2], const double b[2], const double c[2])
{
  // Sign of the turn a, b, c: 1 for counter-clockwise, -1 for clockwise, 0 for exactly collinear.
  // For (0,0), (1,0), (0,1), l is 0 and r is -1, so det is 1 and the answer is 1.
  const double l = (a[0] - c[0]) * (b[1] - c[1]);
  const double r = (a[1] - c[1]) * (b[0] - c[0]);
  const double det = l - r;
  // Bounds the rounding error of det. Outside the bound the double result has the right sign;
  // inside it the slower exact evaluation decides, so near-collinear points still get consistent
  // answers.
  const double bound = 3.3306690738754716e-16 * (std::fabs(l) + std::fabs(r));
  if (det > bound)
    return 1;
  if (-det > bound)
    return -1;
  return ExactOrient(a, b, c);
}

// Positive when d lies inside the circle through a, b, c (counter-clockwise). Double precision:
// it steers the choice of diagonals only; validity rests on Orient.
double InCircle(const double a[2], const double b[2], const double c[2], const double d[2])
{
  const double adx = a[0] - d[0], ady = a[1] - d[1];
  const double bdx = b[0] - d[0], bdy = b[1] - d[1];
  const double cdx = c[0] - d[0], cdy = c[1] - d[1];
  // Squared distances to d lift the points onto a paraboloid. With a (0,0), b (1,0), c (0,1) and d
  // (1,1), all on one circle, the terms are 1 + 1 - 2 = 0, which Legalize treats as no reason to
  // flip.
  const double ad = adx * adx + ady * ady;
  const double bd = bdx * bdx + bdy * bdy;
  const double cd = cdx * cdx + cdy * cdy;
  return adx * (bdy * cd - bd * cdy) - ady * (bdx * cd - bd * cdx) + ad * (bdx * cdy - bdy * cdx);
}

inline std::uint64_t EdgeKey(int a, int b)
{
  // Ordering the ends makes the key independent of direction: (5, 2) and (2, 5) both give 2 in the
  // high half and 5 in the low half. Neighbouring triangles run through a shared edge in opposite
  // directions, so lookups need this.
  const std::uint32_t lo = std::uint32_t(std::min(a, b));
  const std::uint32_t hi = std::uint32_t(std::max(a, b));
  return (std::uint64_t(lo) << 32) | hi;
}

// Separate bits, because one edge can be both a segment and part of a loop; merging equal edges
// then gives 3.
constexpr std::uint8_t kConstraintFlag = 1;
constexpr std::uint8_t kBoundaryFlag = 2;
} // namespace

int ZxOrient2d(const double a[2], const double b[2], const double c[2])
{
  return Orient(a, b, c);
}

// Working state behind the public class. Vertices are indices into points, triangles are indices
// into tris, and both vectors can reallocate while growing, so pointers from P and references to a
// Tri must not be held across Add or NewTri.
struct ZxConstrainedTriangulation2d::Impl
{
  struct Tri
  {
    // Counter-clockwise order. Locate, Legalize and EarClip read orientation signs on that
    // assumption.
    int v[3];
    int n[3]; // neighbour across edge (v[i], v[(i + 1) % 3]), -1 for none
    // Set when a constraint cuts through the triangle. The slot stays in tris so that other
    // indices remain valid; scans made after constraints are inserted have to skip it.
    bool dead;
  };
  struct Edge
  {
    int a, b;
    std::uint8_t flags;
  };

  double tolerance = 0.0;
  double splitTolerance = 0.0; // a point this close to an edge splits it
  std::vector<std::array<double, 2>> points;
  // Parallel to points: the two must grow and shrink together.
  std::vector<PointOrigin> origins;
  std::vector<Edge> input;
  std::vector<Tri> tris;
  // Flags by EdgeKey. An entry's presence alone stops Legalize from flipping that edge.
  std::unordered_map<std::uint64_t, std::uint8_t> constrained;
  // Locate starts here, so consecutive points that lie close together need only a short walk.
  int lastTri = 0;
  unsigned walkSeed = 0;

  const double* P(int i) const { return points[std::size_t(i)].data(); }

  int Weld(double x, double y) const
  {
    const double t2 = tolerance * tolerance;
    // Linear scan that returns the first point in range, not the nearest. With tolerance 0 only
    // identical coordinates weld, and a NaN coordinate matches nothing, so it gets its own index
    // and is left for Run to reject.
    for (std::size_t i = 0; i < points.size(); ++i)
    {
      const double dx = points[i][0] - x, dy = points[i][1] - y;
      if (dx * dx + dy * dy <= t2)
        return int(i);
    }
    return -1;
  }
  int Add(double x, double y, const PointOrigin& origin)
  {
    // When the point welds, the existing coordinates and origin are kept and the new origin is
    // dropped. Callers can detect a new point by comparing the returned index with the previous
    // count.
    const int w = Weld(x, y);
    if (w >= 0)
      return w;
    points.push_back({x, y});
    origins.push_back(origin);
    return int(points.size() - 1);
  }

  // True when p lies on the open segment (a, b): exactly, or within the tolerance of its interior.
  bool OnSegment(int a, int b, int p) const
  {
    const double* A = P(a);
    const double* B = P(b);
    const double* X = P(p);
    const double dx = B[0] - A[0], dy = B[1] - A[1];
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0.0)
      return false;
    const double t = ((X[0] - A[0]) * dx + (X[1] - A[1]) * dy) / len2;
    // The parameter must be strictly between the ends, so an end point never splits its own edge.
    // The negated form also turns away a NaN.
    if (!(t > 0.0 && t < 1.0))
      return false;
    // Exact collinearity counts whatever the tolerance. With splitTolerance 0 the strict
    // comparison below can never succeed, which leaves this as the sole test.
    if (Orient(A, B, X) == 0)
      return true;
    const double fx = A[0] + t * dx - X[0], fy = A[1] + t * dy - X[1];
    return fx * fx + fy * fy < splitTolerance * splitTolerance;
  }

  // Splits the input edges at the points lying on them and at their crossings, merging equal
  // edges. Answers false when the splitting does not settle.
  bool SplitEdges(std::vector<Edge>& out)
  {
    // Edges move from queue to out once no known point lies on them and they neither equal nor
    // properly cross an edge in out. Whatever breaks that is cut up and its pieces are queued
    // again.
    std::deque<Edge> queue(input.begin(), input.end());
    out.clear();
    std::size_t steps = 0;
    const std::size_t cap = 200000 + 64 * (input.size() + points.size()) * (input.size() + points.size());
    while (!queue.empty())
    {
      if (++steps > cap)
        return false;
      Edge e = queue.front();
      queue.pop_front();
      // A crossing that welds to an end of one of its edges produces a piece of zero length, which
      // is dropped here.
      if (e.a == e.b)
        continue;
      bool handled = false;
      for (int p = 0; p < int(points.size()) && !handled; ++p)
      {
        if (p != e.a && p != e.b && OnSegment(e.a, e.b, p))
        {
          queue.push_back({e.a, p, e.flags});
          queue.push_back({p, e.b, e.flags});
          handled = true;
        }
      }
      if (handled)
        continue;
      for (std::size_t k = 0; k < out.size() && !handled; ++k)
      {
        Edge& f = out[k];
        if (EdgeKey(e.a, e.b) == EdgeKey(f.a, f.b))
        {
          f.flags |= e.flags;
          handled = true;
          break;
        }
        // Edges with a common end cannot cross properly. If they overlap along a line, the end of
        // the shorter one lies on the longer, and the point test above splits it.
        if (e.a == f.a || e.a == f.b || e.b == f.a || e.b == f.b)
          continue;
        const double *A = P(e.a), *B = P(e.b), *C = P(f.a), *D = P(f.b);
        const int o1 = Orient(A, B, C), o2 = Orient(A, B, D);
        const int o3 = Orient(C, D, A), o4 = Orient(C, D, B);
        if (o1 * o2 >= 0 || o3 * o4 >= 0)
          continue;
        // Proper crossing: the point on e.
        const double rx = B[0] - A[0], ry = B[1] - A[1];
        const double sx = D[0] - C[0], sy = D[1] - C[1];
        const double den = rx * sy - ry * sx;
        // For e from (0,0) to (2,2) and f from (0,2) to (2,0), den is -8 and the numerator is -4,
        // so t is 0.5 and the crossing is (1,1).
        double t = den != 0.0 ? ((C[0] - A[0]) * sy - (C[1] - A[1]) * sx) / den : 0.5;
        t = std::min(1.0, std::max(0.0, t));
        const std::size_t before = points.size();
        PointOrigin origin;
        // The origin names the ends of e, which exist before the new point and so have smaller
        // indices. Code that rebuilds points in index order relies on that.
        origin.first = e.a;
        origin.second = e.b;
        origin.parameter = t;
        const int p = Add(A[0] + t * rx, A[1] + t * ry, origin);
        // f refers into out and is invalid after the erase, so the edge is copied first. A, B, C
        // and D may likewise dangle once Add has grown points.
        const Edge fe = f;
        out.erase(out.begin() + std::ptrdiff_t(k));
        queue.push_back({fe.a, p, fe.flags});
        queue.push_back({p, fe.b, fe.flags});
        queue.push_back({e.a, p, e.flags});
        queue.push_back({p, e.b, e.flags});
        if (points.size() != before)
        {
          // A new point may lie on edges already settled.
          for (const Edge& g : out)
            queue.push_back(g);
          out.clear();
        }
        handled = true;
      }
      if (!handled)
        out.push_back(e);
    }
    return true;
  }

  void SetNeighbour(int t, int old, int now)
  {
    // A side on the outer border has no neighbour to update.
    if (t < 0)
      return;
    for (int& n : tris[std::size_t(t)].n)
    {
      if (n == old)
      {
        n = now;
        return;
      }
    }
  }
  int NewTri(int a, int b, int c)
  {
    // The neighbours start as -1 and the caller must link them, either by hand as InsertPoint does
    // or through RebuildNeighbours.
    Tri t{{a, b, c}, {-1, -1, -1}, false};
    tris.push_back(t);
    return int(tris.size() - 1);
  }
  bool IsConstrained(int a, int b) const { return constrained.count(EdgeKey(a, b)) != 0; }

  // Flips edge i of t when the Delaunay test asks for it and both new triangles are valid.
  bool Legalize(int t, int i, std::vector<std::pair<int, int>>& stack)
  {
    Tri& T = tris[std::size_t(t)];
    const int u = T.n[i];
    if (u < 0)
      return false;
    const int a = T.v[i], b = T.v[(i + 1) % 3], c = T.v[(i + 2) % 3];
    if (IsConstrained(a, b))
      return false;
    Tri& U = tris[std::size_t(u)];
    int j = 0;
    // The neighbour holds the shared edge reversed, as (b, a); d is its vertex opposite that edge.
    while (j < 3 && !(U.v[j] == b && U.v[(j + 1) % 3] == a))
      ++j;
    if (j == 3)
      return false;
    const int d = U.v[(j + 2) % 3];
    if (!(InCircle(P(a), P(b), P(c), P(d)) > 0.0))
      return false;
    // InCircle is rounded, so the exact test decides whether the flip is allowed. Both new
    // triangles must turn strictly counter-clockwise, which fails when the quadrilateral is not
    // strictly convex at a or b.
    if (Orient(P(c), P(a), P(d)) <= 0 || Orient(P(d), P(b), P(c)) <= 0)
      return false;
    // The four outer neighbours are read before either triangle is overwritten. Two of them,
    // across a-d and b-c, change owner and need their back links redirected; the other two keep
    // theirs.
    const int nbc = T.n[(i + 1) % 3], nca = T.n[(i + 2) % 3];
    const int nad = U.n[(j + 1) % 3], ndb = U.n[(j + 2) % 3];
    // t becomes (c, a, d), u becomes (d, b, c).
    T.v[0] = c; T.v[1] = a; T.v[2] = d;
    T.n[0] = nca; T.n[1] = nad; T.n[2] = u;
    U.v[0] = d; U.v[1] = b; U.v[2] = c;
    U.n[0] = ndb; U.n[1] = nbc; U.n[2] = t;
    SetNeighbour(nad, u, t);
    SetNeighbour(nbc, t, u);
    // Queues the edges a-d and d-b, those facing c. After an insertion c is the new point, so the
    // check spreads outwards from it.
    stack.push_back({t, 1});
    stack.push_back({u, 0});
    return true;
  }
  void LegalizeAll(std::vector<std::pair<int, int>>& stack)
  {
    std::size_t guard = 0;
    // Rounded InCircle results could make flips repeat, so the work is capped. Stopping early
    // costs triangle quality only, since each flip keeps the mesh valid. A stale stack entry does
    // no harm because Legalize reads the edge as it is now.
    const std::size_t cap = 100 * tris.size() + 1000;
    while (!stack.empty() && guard++ < cap)
    {
      const auto [t, i] = stack.back();
      stack.pop_back();
      Legalize(t, i, stack);
    }
    stack.clear();
  }

  int Locate(const double* p)
  {
    // Walks from triangle to triangle, crossing an edge that has p strictly on its outer side,
    // until no such edge remains. Run inserts its points before any constraint, so no dead
    // triangle is met on the way.
    int t = lastTri;
    std::size_t steps = 0;
    const std::size_t cap = 4 * tris.size() + 16;
    while (steps++ < cap)
    {
      const Tri& T = tris[std::size_t(t)];
      // Changing the first edge tested from step to step keeps the walk from circling through the
      // same triangles.
      const int start = int(walkSeed++ % 3);
      int next = -1;
      for (int k = 0; k < 3; ++k)
      {
        const int i = (start + k) % 3;
        if (Orient(P(T.v[i]), P(T.v[(i + 1) % 3]), p) < 0)
        {
          next = T.n[i];
          break;
        }
      }
      if (next == -1)
        return t;
      t = next;
    }
    // The walk used up its steps, so every live triangle is tested; points on an edge count as
    // inside.
    for (std::size_t k = 0; k < tris.size(); ++k)
    {
      const Tri& T = tris[k];
      if (!T.dead && Orient(P(T.v[0]), P(T.v[1]), p) >= 0 && Orient(P(T.v[1]), P(T.v[2]), p) >= 0 &&
          Orient(P(T.v[2]), P(T.v[0]), p) >= 0)
        return int(k);
    }
    return -1;
  }

  bool InsertPoint(int p)
  {
    const double* X = P(p);
    const int t = Locate(X);
    if (t < 0)
      return false;
    int o[3];
    int zeros = 0, zeroEdge = -1;
    for (int i = 0; i < 3; ++i)
    {
      const Tri& T = tris[std::size_t(t)];
      o[i] = Orient(P(T.v[i]), P(T.v[(i + 1) % 3]), X);
      if (o[i] == 0)
      {
        ++zeros;
        zeroEdge = i;
      }
    }
    if (zeros >= 2)
      return true; // the point is a vertex already
    std::vector<std::pair<int, int>> stack;
    if (zeros == 0)
    {
      // Taken by value because NewTri may reallocate tris. The triangle is split in three, each
      // part having p as its last vertex, so edge 0 is the old outer edge that needs the Delaunay
      // check.
      const Tri T = tris[std::size_t(t)];
      const int a = T.v[0], b = T.v[1], c = T.v[2];
      const int t1 = NewTri(b, c, p);
      const int t2 = NewTri(c, a, p);
      Tri& t0 = tris[std::size_t(t)];
      t0.v[0] = a; t0.v[1] = b; t0.v[2] = p;
      t0.n[0] = T.n[0]; t0.n[1] = t1; t0.n[2] = t2;
      tris[std::size_t(t1)].n[0] = T.n[1]; tris[std::size_t(t1)].n[1] = t2; tris[std::size_t(t1)].n[2] = t;
      tris[std::size_t(t2)].n[0] = T.n[2]; tris[std::size_t(t2)].n[1] = t; tris[std::size_t(t2)].n[2] = t1;
      SetNeighbour(T.n[1], t, t1);
      SetNeighbour(T.n[2], t, t2);
      stack = {{t, 0}, {t1, 0}, {t2, 0}};
    }
    else
    {
      // The point lies on edge i, so the triangles on both sides of that edge are each cut in two.
      // Cutting one side alone would leave p in the middle of the other triangle's edge.
      const Tri T = tris[std::size_t(t)];
      const int i = zeroEdge;
      const int a = T.v[i], b = T.v[(i + 1) % 3], c = T.v[(i + 2) % 3];
      const int nbc = T.n[(i + 1) % 3], nca = T.n[(i + 2) % 3];
      const int u = T.n[i];
      // t becomes (a, p, c), T2 = (p, b, c).
      const int T2 = NewTri(p, b, c);
      Tri& T1 = tris[std::size_t(t)];
      T1.v[0] = a; T1.v[1] = p; T1.v[2] = c;
      T1.n[0] = -1; T1.n[1] = T2; T1.n[2] = nca;
      tris[std::size_t(T2)].n[0] = -1; tris[std::size_t(T2)].n[1] = nbc; tris[std::size_t(T2)].n[2] = t;
      SetNeighbour(nbc, t, T2);
      stack = {{t, 2}, {T2, 1}};
      if (u >= 0)
      {
        const Tri U = tris[std::size_t(u)];
        int j = 0;
        while (j < 3 && !(U.v[j] == b && U.v[(j + 1) % 3] == a))
          ++j;
        const int d = U.v[(j + 2) % 3];
        const int nad = U.n[(j + 1) % 3], ndb = U.n[(j + 2) % 3];
        // u becomes (b, p, d), U2 = (p, a, d).
        const int U2 = NewTri(p, a, d);
        Tri& U1 = tris[std::size_t(u)];
        U1.v[0] = b; U1.v[1] = p; U1.v[2] = d;
        U1.n[0] = T2; U1.n[1] = U2; U1.n[2] = ndb;
        tris[std::size_t(U2)].n[0] = t; tris[std::size_t(U2)].n[1] = nad; tris[std::size_t(U2)].n[2] = u;
        tris[std::size_t(t)].n[0] = U2;
        tris[std::size_t(T2)].n[0] = u;
        SetNeighbour(nad, u, U2);
        stack.push_back({u, 2});
        stack.push_back({U2, 1});
      }
    }
    lastTri = t;
    LegalizeAll(stack);
    return true;
  }

  void RebuildNeighbours()
  {
    struct Rec
    {
      std::uint64_t key;
      int t, i;
    };
    std::vector<Rec> recs;
    recs.reserve(tris.size() * 3);
    for (std::size_t t = 0; t < tris.size(); ++t)
    {
      Tri& T = tris[t];
      T.n[0] = T.n[1] = T.n[2] = -1;
      if (T.dead)
        continue;
      for (int i = 0; i < 3; ++i)
        recs.push_back({EdgeKey(T.v[i], T.v[(i + 1) % 3]), int(t), i});
    }
    // Sorting brings the two users of an edge next to each other, and they become neighbours. A
    // key that occurs once belongs to the outer border and keeps -1.
    std::sort(recs.begin(), recs.end(), [](const Rec& x, const Rec& y) { return x.key < y.key; });
    for (std::size_t k = 0; k + 1 < recs.size();)
    {
      if (recs[k].key == recs[k + 1].key)
      {
        tris[std::size_t(recs[k].t)].n[recs[k].i] = recs[k + 1].t;
        tris[std::size_t(recs[k + 1].t)].n[recs[k + 1].i] = recs[k].t;
        k += 2;
      }
      else
      {
        ++k;
      }
    }
  }

  bool EarClip(std::vector<int> poly, std::vector<std::array<int, 3>>& out) const
  {
    // Expects a counter-clockwise polygon and takes it by value because ears are removed from it.
    // With n vertices it appends n - 2 triangles on success; on failure, out may already hold
    // some.
    while (poly.size() > 3)
    {
      const std::size_t n = poly.size();
      bool clipped = false;
      for (std::size_t k = 0; k < n && !clipped; ++k)
      {
        const int a = poly[(k + n - 1) % n], b = poly[k], c = poly[(k + 1) % n];
        if (Orient(P(a), P(b), P(c)) <= 0)
          continue;
        bool blocked = false;
        for (std::size_t m = 0; m < n && !blocked; ++m)
        {
          const int x = poly[m];
          // Compared by index, so a vertex that occurs twice in the outline does not block its own
          // ear.
          if (x == a || x == b || x == c)
            continue;
          // Points on the border of the ear block it too; otherwise a vertex could end up on the
          // edge of a new triangle.
          blocked = Orient(P(a), P(b), P(x)) >= 0 && Orient(P(b), P(c), P(x)) >= 0 && Orient(P(c), P(a), P(x)) >= 0;
        }
        if (blocked)
          continue;
        out.push_back({a, b, c});
        poly.erase(poly.begin() + std::ptrdiff_t(k));
        clipped = true;
      }
      if (!clipped)
        return false;
    }
    if (poly.size() == 3)
    {
      if (Orient(P(poly[0]), P(poly[1]), P(poly[2])) <= 0)
        return false;
      out.push_back({poly[0], poly[1], poly[2]});
    }
    return true;
  }

  int FindEdge(int a, int b) const
  {
    for (std::size_t t = 0; t < tris.size(); ++t)
    {
      const Tri& T = tris[t];
      if (T.dead)
        continue;
      for (int i = 0; i < 3; ++i)
      {
        const int x = T.v[i], y = T.v[(i + 1) % 3];
        if ((x == a && y == b) || (x == b && y == a))
          return int(t);
      }
    }
    return -1;
  }

  bool InsertConstraint(int a, int b, std::uint8_t flags)
  {
    std::size_t rounds = 0;
    while (a != b)
    {
      // Each round moves a on to another vertex along the segment, so the number of points bounds
      // the rounds.
      if (++rounds > points.size() + 8)
        return false;
      if (FindEdge(a, b) >= 0)
      {
        constrained[EdgeKey(a, b)] |= flags;
        return true;
      }
      const double* A = P(a);
      const double* B = P(b);
      // The triangle around a that the segment leaves through its opposite edge.
      int start = -1, p = -1, q = -1, on = -1;
      for (std::size_t t = 0; t < tris.size() && start < 0 && on < 0; ++t)
      {
        const Tri& T = tris[t];
        if (T.dead)
          continue;
        for (int i = 0; i < 3; ++i)
        {
          if (T.v[i] != a)
            continue;
          const int pp = T.v[(i + 1) % 3], qq = T.v[(i + 2) % 3];
          const int sp = Orient(A, B, P(pp)), sq = Orient(A, B, P(qq));
          // Collinear vertices behind a also give orientation 0; the dot product keeps those that
          // lie towards b.
          const auto ahead = [&](int x) {
            const double* X = P(x);
            return (X[0] - A[0]) * (B[0] - A[0]) + (X[1] - A[1]) * (B[1] - A[1]) > 0.0;
          };
          if (sp == 0 && ahead(pp))
            on = pp;
          else if (sq == 0 && ahead(qq))
            on = qq;
          else if (sp < 0 && sq > 0)
          {
            start = int(t);
            p = pp;
            q = qq;
          }
        }
      }
      if (on >= 0)
      {
        // An existing edge already runs along the segment to this vertex, so it is marked and the
        // remainder is handled from there.
        constrained[EdgeKey(a, on)] |= flags;
        a = on;
        continue;
      }
      if (start < 0)
        return false;
      // Marches through the triangles the segment cuts. Edge p-q is the one being crossed, with p
      // on the right and q on the left; each new vertex r replaces the one on its own side and
      // extends that side's chain.
      std::vector<int> crossed{start};
      std::vector<int> left{q}, right{p};
      int cur = start;
      int end = -1;
      std::size_t guard = 0;
      while (end < 0)
      {
        if (++guard > tris.size() + 4)
          return false;
        const Tri& C = tris[std::size_t(cur)];
        int i = 0;
        while (i < 3 && !(C.v[i] == p && C.v[(i + 1) % 3] == q))
          ++i;
        if (i == 3)
          return false;
        const int u = C.n[i];
        if (u < 0)
          return false;
        const Tri& U = tris[std::size_t(u)];
        int j = 0;
        while (j < 3 && !(U.v[j] == q && U.v[(j + 1) % 3] == p))
          ++j;
        if (j == 3)
          return false;
        const int r = U.v[(j + 2) % 3];
        crossed.push_back(u);
        if (r == b)
        {
          end = b;
          break;
        }
        const int sr = Orient(A, B, P(r));
        // The segment passes exactly through r. The cavity is closed there and the outer loop
        // continues from r towards b.
        if (sr == 0)
        {
          end = r;
          break;
        }
        if (sr > 0)
        {
          left.push_back(r);
          q = r;
        }
        else
        {
          right.push_back(r);
          p = r;
        }
        cur = u;
      }
      // Both outlines are counter-clockwise and share the new edge. With a 0, end 5, left {3, 4}
      // and right {2}, they are (0, 5, 4, 3) and (5, 0, 2), giving three triangles for the three
      // crossed.
      std::vector<int> leftPoly{a, end};
      for (auto it = left.rbegin(); it != left.rend(); ++it)
        leftPoly.push_back(*it);
      std::vector<int> rightPoly{end, a};
      rightPoly.insert(rightPoly.end(), right.begin(), right.end());
      std::vector<std::array<int, 3>> made;
      // Both sides are clipped before any triangle is marked dead, so a failure here leaves the
      // mesh as it was.
      if (!EarClip(leftPoly, made) || !EarClip(rightPoly, made))
        return false;
      for (const int t : crossed)
        tris[std::size_t(t)].dead = true;
      for (const auto& m : made)
        NewTri(m[0], m[1], m[2]);
      RebuildNeighbours();
      constrained[EdgeKey(a, end)] |= flags;
      a = end;
    }
    return true;
  }
};

ZxConstrainedTriangulation2d::ZxConstrainedTriangulation2d(double weldTolerance) : m_impl(new Impl)
{
  // A negative or NaN tolerance becomes 0, which means exact matching.
  m_impl->tolerance = weldTolerance > 0.0 ? weldTolerance : 0.0;
}

ZxConstrainedTriangulation2d::~ZxConstrainedTriangulation2d()
{
  delete m_impl;
}

int ZxConstrainedTriangulation2d::AddPoint(double x, double y)
{
  return m_impl->Add(x, y, PointOrigin());
}

void ZxConstrainedTriangulation2d::AddSegment(int a, int b)
{
  // Ends that welded to the same point give no edge.
  if (a != b)
    m_impl->input.push_back({a, b, kConstraintFlag});
}

void ZxConstrainedTriangulation2d::AddLoop(const std::vector<int>& loop)
{
  for (std::size_t i = 0; i < loop.size(); ++i)
  {
    // The modulo closes the loop: {0, 1, 2} yields 0-1, 1-2 and 2-0.
    const int a = loop[i], b = loop[(i + 1) % loop.size()];
    if (a != b)
      m_impl->input.push_back({a, b, kBoundaryFlag});
  }
}

std::size_t ZxConstrainedTriangulation2d::GetPointCount() const
{
  return m_impl->points.size();
}

const double* ZxConstrainedTriangulation2d::GetPoint(int i) const
{
  // Points into the vector's storage, so adding points or triangulating can invalidate it.
  return m_impl->P(i);
}

const ZxConstrainedTriangulation2d::PointOrigin& ZxConstrainedTriangulation2d::GetOrigin(int i) const
{
  return m_impl->origins[std::size_t(i)];
}

int ZxConstrainedTriangulation2d::Triangulate()
{
  Impl& m = *m_impl;
  // Run appends crossing points, so the second attempt has to start from a copy of the state
  // before the first. The input edges refer only to these earlier points and stay valid.
  const std::vector<std::array<double, 2>> points = m.points;
  const std::vector<PointOrigin> origins = m.origins;
  m.splitTolerance = m.tolerance;
  const int status = Run();
  // With tolerance 0 the first attempt was already exact, and repeating it would change nothing.
  if (status == 0 || m.tolerance == 0.0)
    return status == 0 ? 0 : -1;
  // Splitting edges at points within the tolerance can fold a boundary loop onto itself (a point
  // near both edges of a corner smaller than the tolerance): split at exactly collinear points only.
  m.points = points;
  m.origins = origins;
  m.splitTolerance = 0.0;
  return Run() == 0 ? 0 : -1;
}

int ZxConstrainedTriangulation2d::Run()
{
  Impl& m = *m_impl;
  m_result.clear();
  m.tris.clear();
  m.constrained.clear();
  bool hasLoop = false;
  for (const Impl::Edge& e : m.input)
    hasLoop = hasLoop || (e.flags & kBoundaryFlag) != 0;
  // Without a boundary loop there is no inside to select.
  if (!hasLoop || m.points.empty())
    return -1;
  double lo[2] = {m.points[0][0], m.points[0][1]}, hi[2] = {lo[0], lo[1]};
  for (const auto& p : m.points)
  {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
      return -1;
    for (int k = 0; k < 2; ++k)
    {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  }
  std::vector<Impl::Edge> edges;
  if (!m.SplitEdges(edges))
    return -1;

  const std::size_t userCount = m.points.size();
  const double cx = 0.5 * (lo[0] + hi[0]), cy = 0.5 * (lo[1] + hi[1]);
  // Half-width of a helper triangle around all points. For a unit square it is 65, which puts the
  // lower corners at -64.5 and 65.5 in x. The added 1 keeps it from collapsing when the points
  // have no extent.
  const double size = std::max({hi[0] - lo[0], hi[1] - lo[1], 1e-300}) * 64.0 + 1.0;
  m.points.push_back({cx - size, cy - size});
  m.points.push_back({cx + size, cy - size});
  m.points.push_back({cx, cy + size});
  m.origins.resize(m.points.size());
  // Helper corners come after all real points, so an index of s0 or more identifies them.
  const int s0 = int(userCount), s1 = s0 + 1, s2 = s0 + 2;
  m.NewTri(s0, s1, s2);
  m.lastTri = 0;
  for (int p = 0; p < int(userCount); ++p)
  {
    if (!m.InsertPoint(p))
      return -1;
  }
  for (const Impl::Edge& e : edges)
  {
    if (!m.InsertConstraint(e.a, e.b, e.flags))
      return -1;
  }
  // Improve the shape where no constraint holds an edge.
  {
    std::vector<std::pair<int, int>> stack;
    for (std::size_t t = 0; t < m.tris.size(); ++t)
    {
      if (!m.tris[t].dead)
      {
        for (int i = 0; i < 3; ++i)
          stack.push_back({int(t), i});
      }
    }
    m.LegalizeAll(stack);
  }

  // Regions: the number of boundary edges crossed from the outside; odd is inside.
  std::vector<int> depth(m.tris.size(), -1);
  std::deque<int> queue;
  for (std::size_t t = 0; t < m.tris.size(); ++t)
  {
    const Impl::Tri& T = m.tris[t];
    if (T.dead)
      continue;
    if (T.v[0] >= s0 || T.v[1] >= s0 || T.v[2] >= s0)
    {
      depth[t] = 0;
      queue.push_back(int(t));
    }
  }
  while (!queue.empty())
  {
    const int t = queue.front();
    queue.pop_front();
    const Impl::Tri& T = m.tris[std::size_t(t)];
    for (int i = 0; i < 3; ++i)
    {
      const int u = T.n[i];
      if (u < 0)
        continue;
      const auto it = m.constrained.find(EdgeKey(T.v[i], T.v[(i + 1) % 3]));
      const bool boundary = it != m.constrained.end() && (it->second & kBoundaryFlag) != 0;
      const int d = depth[std::size_t(t)] + (boundary ? 1 : 0);
      // Keeps the smallest number of crossings. Steps without a boundary go to the front of the
      // queue and boundary steps to the back, so lower depths are handled first. A loop inside
      // another gives 1 in the ring and 2 in the hole, which is therefore left out.
      if (depth[std::size_t(u)] < 0 || d < depth[std::size_t(u)])
      {
        depth[std::size_t(u)] = d;
        if (boundary)
          queue.push_back(u);
        else
          queue.push_front(u);
      }
    }
  }
  // Every boundary edge has the region on exactly one side.
  std::unordered_map<std::uint64_t, int> sides;
  for (std::size_t t = 0; t < m.tris.size(); ++t)
  {
    const Impl::Tri& T = m.tris[t];
    if (T.dead || depth[t] < 0 || depth[t] % 2 == 0)
      continue;
    for (int i = 0; i < 3; ++i)
      ++sides[EdgeKey(T.v[i], T.v[(i + 1) % 3])];
  }
  for (const auto& [key, flags] : m.constrained)
  {
    // An edge absent from sides counts as 0. Two loops sharing an edge give 2, since both sides
    // have depth 1. Either case returns 1, which makes Triangulate try again when its tolerance is
    // not 0.
    if ((flags & kBoundaryFlag) != 0 && sides[key] != 1)
    {
      // Removes the helper corners but keeps the crossing points, which precede them.
      m.points.resize(userCount);
      m.origins.resize(userCount);
      return 1;
    }
  }
  for (std::size_t t = 0; t < m.tris.size(); ++t)
  {
    const Impl::Tri& T = m.tris[t];
    if (T.dead || depth[t] < 0 || depth[t] % 2 == 0)
      continue;
    if (T.v[0] >= s0 || T.v[1] >= s0 || T.v[2] >= s0)
      continue;
    Triangle out{{T.v[0], T.v[1], T.v[2]}, 0, 0};
    for (int i = 0; i < 3; ++i)
    {
      const auto it = m.constrained.find(EdgeKey(T.v[i], T.v[(i + 1) % 3]));
      if (it == m.constrained.end())
        continue;
      if (it->second & kConstraintFlag)
        out.constraint |= std::uint8_t(1u << i);
      if (it->second & kBoundaryFlag)
        out.boundary |= std::uint8_t(1u << i);
    }
    m_result.push_back(out);
  }
  m.points.resize(userCount);
  m.origins.resize(userCount);
  return m_result.empty() ? -1 : 0;
}

int TriangulateTriangleWithSegments(ZxPoolOfPoints& pool, const ZxgVector3d& normal, const ZxgVector3d& v0,
                                    const ZxgVector3d& v1, const ZxgVector3d& v2, const ZxTArray<int>& outline,
                                    double tolerance, const ZxTStructArray<ZxgVector3d>& corners,
                                    const ZxTStructArray<ZxgVector3d>& segments, ZxSArray<ZxTriangle>& out,
                                    const std::uint32_t* cornerOffsets, ZxTArray<unsigned char>* segmentEdges)
{
  // Every failing return comes before the first triangle is added, so on -1 the output is empty
  // and the pool has not been touched.
  out.RemoveAll();
  if (segmentEdges != nullptr)
    segmentEdges->RemoveAll();
  ZxgVector3d c[3] = {v0, v1, v2};
  if (outline.GetCount() == 3 && corners.GetCount() >= 3)
  {
    for (int i = 0; i < 3; ++i)
    {
      const int k = outline[i];
      if (k < 0 || std::uint32_t(k) >= corners.GetCount())
        return -1;
      c[i] = corners[k];
    }
  }
  // Project by dropping the largest coordinate of the normal.
  int axis = 2;
  if (std::fabs(normal.x) >= std::fabs(normal.y) && std::fabs(normal.x) >= std::fabs(normal.z))
    axis = 0;
  else if (std::fabs(normal.y) >= std::fabs(normal.z))
    axis = 1;
  // Taking the next two axes in cyclic order gives (y, z), (z, x) or (x, y), so the sign of the
  // dropped normal component alone decides whether the projection reverses the winding.
  const int ix = (axis + 1) % 3, iy = (axis + 2) % 3;
  ZxConstrainedTriangulation2d cdt(tolerance);
  std::vector<ZxgVector3d> space; // the 3D point of each engine point
  const auto add = [&](const ZxgVector3d& p) {
    const int i = cdt.AddPoint(p[ix], p[iy]);
    // Keeps space parallel to the engine's points: a welded point returns an older index and its
    // own 3D position is discarded.
    if (std::size_t(i) == space.size())
      space.push_back(p);
    return i;
  };
  for (const ZxgVector3d& p : c)
  {
    for (int k = 0; k < 3; ++k)
    {
      if (!std::isfinite(p[k]))
        return -1;
    }
  }
  // A different index means two corners welded together, leaving no triangle to divide.
  if (add(c[0]) != 0 || add(c[1]) != 1 || add(c[2]) != 2)
    return -1;
  const double* q0 = cdt.GetPoint(0);
  const double* q1 = cdt.GetPoint(1);
  const double* q2 = cdt.GetPoint(2);
  const int orientation = ZxOrient2d(q0, q1, q2);
  if (orientation == 0)
    return -1;
  cdt.AddLoop({0, 1, 2});
  // Segments are consecutive pairs of points; an unpaired last point is ignored. Parts outside the
  // triangle are cut off at its outline and dropped with the outer region.
  for (std::uint32_t k = 0; k + 1 < segments.GetCount(); k += 2)
  {
    const ZxgVector3d& a = segments[int(k)];
    const ZxgVector3d& b = segments[int(k + 1)];
    bool finite = true;
    for (int i = 0; i < 3; ++i)
      finite = finite && std::isfinite(a[i]) && std::isfinite(b[i]);
    if (!finite)
      return -1;
    const int ia = add(a);
    const int ib = add(b);
    cdt.AddSegment(ia, ib);
  }
  if (cdt.Triangulate() != 0)
    return -1;
  const std::size_t count = cdt.GetPointCount();
  // The remaining points are crossings. Each is placed on the 3D segment that produced it: from
  // (0,0,0) to (4,0,2) with parameter 0.5 it becomes (2,0,1). Ascending order ensures both ends
  // are already in space.
  for (std::size_t i = space.size(); i < count; ++i)
  {
    const ZxConstrainedTriangulation2d::PointOrigin& o = cdt.GetOrigin(int(i));
    const ZxgVector3d& a = space[std::size_t(o.first)];
    const ZxgVector3d& b = space[std::size_t(o.second)];
    space.push_back(a + (b - a) * o.parameter);
  }
  // The marker means not yet in the pool. Points are added on first use, so those no output
  // triangle needs never enter it, and corners with given offsets are reused.
  std::vector<std::uint32_t> offsets(count, 0xFFFFFFFFu);
  if (cornerOffsets != nullptr)
  {
    for (int i = 0; i < 3; ++i)
      offsets[std::size_t(i)] = cornerOffsets[i];
  }
  for (const ZxConstrainedTriangulation2d::Triangle& t : cdt.GetTriangles())
  {
    std::uint32_t ref[3];
    for (int k = 0; k < 3; ++k)
    {
      const std::size_t v = std::size_t(t.v[k]);
      if (offsets[v] == 0xFFFFFFFFu)
        offsets[v] = pool.AddPoint(float(space[v].x), float(space[v].y), float(space[v].z));
      ref[k] = offsets[v];
    }
    ZxTriangle tri;
    std::uint8_t bits = t.constraint;
    if (orientation > 0)
    {
      for (int k = 0; k < 3; ++k)
        tri.corners[k].point = ref[k];
    }
    else
    {
      tri.corners[0].point = ref[0];
      tri.corners[1].point = ref[2];
      tri.corners[2].point = ref[1];
      // Swapping corners 1 and 2 restores the input winding and also exchanges edges 0 and 2,
      // while edge 1 keeps its place. A mark on edge 0 alone, value 1, therefore becomes 4.
      bits = std::uint8_t(((t.constraint >> 2) & 1u) | (t.constraint & 2u) | ((t.constraint & 1u) << 2));
    }
    out.Add(tri);
    // One entry per triangle, in the same order as out.
    if (segmentEdges != nullptr)
      segmentEdges->Add(bits);
  }
  return 0;
}
