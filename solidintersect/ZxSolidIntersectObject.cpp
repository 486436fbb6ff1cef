// The solid-intersect object: construction from the three kinds of tessellation, face records,
// copies, counters and the per-face triangle box tree.
#include <algorithm>
#include <cmath>
#include <utility>

#include <zx/geom/ZxgLine.h>
#include <zx/tess/ZxTessIterators.h>

#include "solidintersect/ZxAvelSolidIntersect.h"
#include "solidintersect/ZxSolidIntersectSupport.h"

using zx::detail::PoolPoint;

// The triangles of face i of a source, as triangle records on the source's point offsets.
// Answers false when the face has no data.
bool zx::detail::ReadFaceTriangles(const ZxArrayOfTessData* array, const ZxPolyBrepData* polybrep, const ZxAnyTessData* tess,
                       int i, ZxSArray<ZxTriangle>& out)
{
  // The first non-null source decides, in the order array, polybrep, tessellation. Clearing first
  // means that an answer of false leaves the list empty.
  out.RemoveAll();
  if (array != nullptr)
  {
    const ZxTessData* element = array->elements[i].Get();
    if (element == nullptr)
      return false;
    if (element->IsKindOf(ZxTypeId_SolidFaceTessData))
    {
      out = static_cast<const ZxSolidFaceTessData*>(element)->triangles;
      return true;
    }
    // An element of another kind can hold several face records. Their triangles are joined into
    // one list, so face i stands for the whole element.
    std::uint32_t count = 0;
    const ZxAnySolidFaceTessData* records = element->GetFaceRecords(count);
    for (std::uint32_t f = 0; f < count; ++f)
    {
      ZxAnyIteratorTriangle it(&records[f], element);
      std::uint32_t c[3];
      while (it.NextTriangleIndices(c) == 0)
        out.Add(zx::detail::MakeTriangle(c[0], c[1], c[2]));
    }
    return true;
  }
  if (polybrep != nullptr)
  {
    ZxSArray<ZxTriangle> with;
    ZxSArray<ZxTriangleNoNormal> without;
    if (polybrep->GetFaceTriangles(i, with, without) != 0)
      return false;
    // Triangles with normals come first and those without follow, and this order fixes the
    // triangle numbers that the face records use later.
    out = with;
    for (const ZxTriangleNoNormal& t : without)
      out.Add(zx::detail::MakeTriangle(t.corners[0], t.corners[1], t.corners[2]));
    return true;
  }
  if (tess != nullptr)
  {
    const ZxAnySolidFaceTessData* record = tess->GetSolidFaceTessData(i);
    if (record == nullptr)
      return false;
    ZxAnyIteratorTriangle it(record, tess);
    std::uint32_t c[3];
    while (it.NextTriangleIndices(c) == 0)
      out.Add(zx::detail::MakeTriangle(c[0], c[1], c[2]));
    return true;
  }
  return false;
}

namespace
{
using zx::detail::ReadFaceTriangles;

// The delete runs the node's destructor, which calls Clear and so comes back here for the
// children, freeing the whole subtree. The pointer is passed by reference so that it can be reset,
// which makes a second Clear harmless.
void DeleteTree(ZxAvelTriangleBoxNode*& node)
{
  delete node;
  node = nullptr;
}

// Tests the plane through v with normal n against a box of half sizes h centred on the origin.
// vmin and vmax are the box corners furthest against and along n, taken relative to v; the plane
// cuts the box when they lie on opposite sides or touch it. For n = (0, 0, 1), v = (0, 0, 2) and h
// = 1 the products are -3 and -1, so there is no overlap.
bool PlaneBoxOverlapDouble(const double n[3], const double v[3], const double h[3])
{
  double vmin[3], vmax[3];
  for (int q = 0; q < 3; ++q)
  {
    if (n[q] > 0.0)
    {
      vmin[q] = -h[q] - v[q];
      vmax[q] = h[q] - v[q];
    }
    else
    {
      vmin[q] = h[q] - v[q];
      vmax[q] = -h[q] - v[q];
    }
  }
  // A zero normal, from a triangle without area, gives 0 for both products and passes, which
  // leaves the decision to the other axes.
  if (n[0] * vmin[0] + n[1] * vmin[1] + n[2] * vmin[2] > 0.0)
    return false;
  return n[0] * vmax[0] + n[1] * vmax[1] + n[2] * vmax[2] >= 0.0;
}
} // namespace

// ---- Free functions ----

bool TriangleBoxOverlapDouble(const double centre[3], const double h[3], const double p0[3], const double p1[3],
                              const double p2[3])
{
  double v0[3], v1[3], v2[3], e0[3], e1[3], e2[3];
  // Moving the box centre to the origin makes the box symmetric, so its extent on an axis is a
  // single radius. Triangle and box are disjoint exactly when one of thirteen axes separates them:
  // nine edge products, three box axes and the triangle normal.
  for (int k = 0; k < 3; ++k)
  {
    v0[k] = p0[k] - centre[k];
    v1[k] = p1[k] - centre[k];
    v2[k] = p2[k] - centre[k];
  }
  for (int k = 0; k < 3; ++k)
  {
    e0[k] = v1[k] - v0[k];
    e1[k] = v2[k] - v1[k];
    e2[k] = v0[k] - v2[k];
  }
  const double* v[3] = {v0, v1, v2};
  const double* e[3] = {e0, e1, e2};
  // Nine axes: edge x box axis.
  for (int i = 0; i < 3; ++i)
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      double a[3] = {0, 0, 0};
      // axis vector u (unit along axis) cross edge.
      const int y = (axis + 1) % 3, z = (axis + 2) % 3;
      // For axis 0 this gives (0, -ez, ey). An edge parallel to the box axis gives a zero vector,
      // for which the projections and the radius are all 0, so it cannot reject the triangle.
      a[y] = -e[i][z];
      a[z] = e[i][y];
      double mn = 0.0, mx = 0.0;
      for (int k = 0; k < 3; ++k)
      {
        const double p = a[0] * v[k][0] + a[1] * v[k][1] + a[2] * v[k][2];
        if (k == 0 || p < mn)
          mn = p;
        if (k == 0 || p > mx)
          mx = p;
      }
      const double rad = std::fabs(a[0]) * h[0] + std::fabs(a[1]) * h[1] + std::fabs(a[2]) * h[2];
      // The comparison is strict, so a triangle that just touches the box counts as overlapping.
      if (mn > rad || mx < -rad)
        return false;
    }
  }
  for (int axis = 0; axis < 3; ++axis)
  {
    const double mn = std::min({v0[axis], v1[axis], v2[axis]});
    const double mx = std::max({v0[axis], v1[axis], v2[axis]});
    if (mn > h[axis] || mx < -h[axis])
      return false;
  }
  const double n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
  return PlaneBoxOverlapDouble(n, v0, h);
}

// Compares instead of subtracting, because an unsigned difference need not fit an int: 3000000000
// - 1 would come out negative in 32 bits.
int CompareUnsignedAscending(const void* a, const void* b)
{
  const unsigned x = *static_cast<const unsigned*>(a);
  const unsigned y = *static_cast<const unsigned*>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Merges the index lists of the leaves into one ascending list without duplicates. A single leaf
// is copied as it stands; in a tree from BuildTriangleTree its indices are already ascending,
// since the root is filled in order and Split keeps that order.
int GatherLeafTriangles(const ZxSArray<ZxAvelTriangleBoxNode*>& leaves, ZxTArray<unsigned>& out)
{
  out.SetSize(0);
  if (leaves.GetCount() == 0)
    return 0;
  if (leaves.GetCount() == 1)
  {
    out = leaves[0]->indices;
    return 0;
  }
  for (ZxAvelTriangleBoxNode* leaf : leaves)
    out.Append(leaf->indices);
  std::sort(out.begin(), out.end());
  // std::unique removes only adjacent duplicates, so the sort has to come first. It leaves the
  // array length unchanged, hence the SetSize.
  const unsigned* last = std::unique(out.begin(), out.end());
  out.SetSize(std::uint32_t(last - out.begin()));
  return 0;
}

// ---- Box tree ----

ZxAvelTriangleBoxNode::~ZxAvelTriangleBoxNode()
{
  Clear();
}

// Leaves the node as an empty leaf, since a null first child is what marks a leaf.
int ZxAvelTriangleBoxNode::Clear()
{
  indices.SetSize(0);
  box.SetEmpty();
  DeleteTree(first);
  DeleteTree(second);
  return 0;
}

// Divides the node's triangles between two children and recurses, or leaves the node a leaf when
// it has fewer than 20 or no plane divides them well. The node's box must already enclose its
// triangles, and both arrays are indexed by triangle number, not by position in the node.
int ZxAvelTriangleBoxNode::Split(const ZxSArray<ZxgBoundingBox>& boxes, const ZxTStructArray<ZxgVector3d>& centroids)
{
  const std::uint32_t n = indices.GetCount();
  if (n < 20)
    return 0;
  // With at least as many boxes as centroids, the single check of idx[k] against known covers the
  // reads from both arrays.
  if (boxes.GetCount() < centroids.GetCount())
    throw ZxStrongAssertFailed();
  const unsigned* idx = indices.GetData();
  const ZxgBoundingBox* box0 = &boxes[0];
  const ZxgVector3d* cen = centroids.GetData();
  const std::uint32_t known = centroids.GetCount();
  ZxgVector3d c = (box.min + box.max) * 0.5;
  ZxgVector3d m(0, 0, 0);
  for (std::uint32_t k = 0; k < n; ++k)
  {
    if (idx[k] >= known)
      throw ZxStrongAssertFailed();
    m += cen[idx[k]];
  }
  m = m * (1.0 / double(n));
  // Six candidate planes: 0 to 2 pass through the centre of the node's box, 3 to 5 through the
  // mean centroid. The axis of candidate k is therefore k % 3.
  const double planes[6] = {c.x, c.y, c.z, m.x, m.y, m.z};
  long below[6] = {0, 0, 0, 0, 0, 0};
  for (std::uint32_t k = 0; k < n; ++k)
  {
    const double* mx = box0[idx[k]].max.AsArray();
    // A triangle counts as below only when its box ends before the plane. One that straddles it,
    // say from 4 to 6 with the plane at 5, belongs to the second child, so the boxes of the
    // children may overlap.
    below[0] += mx[0] < planes[0] ? 1 : 0;
    below[1] += mx[1] < planes[1] ? 1 : 0;
    below[2] += mx[2] < planes[2] ? 1 : 0;
    below[3] += mx[0] < planes[3] ? 1 : 0;
    below[4] += mx[1] < planes[4] ? 1 : 0;
    below[5] += mx[2] < planes[5] ? 1 : 0;
  }
  int best = 0;
  long bestDiff = -1;
  for (int k = 0; k < 6; ++k)
  {
    const long diff = std::labs(below[k] - long(n / 2));
    // The candidate closest to an even division wins. On a tie the earlier one stays, which
    // prefers the box centre to the mean.
    if (bestDiff < 0 || diff < bestDiff)
    {
      bestDiff = diff;
      best = k;
    }
  }
  const int axis = best % 3;
  // Each side needs at least 5 percent: of 100 triangles, 4 below the plane are too few and 5 are
  // enough. As n is at least 20, this also keeps both children non-empty, so each child is smaller
  // than its parent and the recursion ends.
  const double limit = 0.05 * double(n);
  if (double(below[best]) < limit || double(long(n) - below[best]) < limit)
    return 0; // one side would be too small: the node stays a leaf
  first = new ZxAvelTriangleBoxNode;
  second = new ZxAvelTriangleBoxNode;
  double lo[2][3], hi[2][3];
  for (int side = 0; side < 2; ++side)
  {
    for (int a = 0; a < 3; ++a)
    {
      lo[side][a] = HUGE_VAL;
      hi[side][a] = -HUGE_VAL;
    }
  }
  // The children are sized from the count and then written through raw pointers, so the side test
  // in the loop must stay the same comparison as in the counting loop.
  first->indices.SetSize(std::uint32_t(below[best]));
  second->indices.SetSize(n - std::uint32_t(below[best]));
  unsigned* firstIndices = first->indices.GetData();
  unsigned* secondIndices = second->indices.GetData();
  std::uint32_t nFirst = 0, nSecond = 0;
  for (std::uint32_t k = 0; k < n; ++k)
  {
    const unsigned i = idx[k];
    const ZxgBoundingBox& b = box0[i];
    const int side = b.max[axis] < planes[best] ? 0 : 1;
    if (side == 0)
      firstIndices[nFirst++] = i;
    else
      secondIndices[nSecond++] = i;
    // The child boxes are built from the triangles' boxes and not by cutting the parent at the
    // plane. They therefore fit tightly and still contain the straddling triangles.
    for (int a = 0; a < 3; ++a)
    {
      lo[side][a] = std::min(lo[side][a], b.min[a]);
      hi[side][a] = std::max(hi[side][a], b.max[a]);
    }
  }
  if (nFirst != first->indices.GetCount() || nSecond != second->indices.GetCount())
    throw ZxStrongAssertFailed();
  for (int side = 0; side < 2; ++side)
  {
    ZxAvelTriangleBoxNode* child = side == 0 ? first : second;
    child->box = ZxgBoundingBox(ZxgVector3d(lo[side][0], lo[side][1], lo[side][2]),
                                ZxgVector3d(hi[side][0], hi[side][1], hi[side][2]));
  }
  // Only leaves keep indices. They are dropped here and not earlier because idx points into this
  // array throughout the distribution.
  indices.RemoveAll();
  int status = first->Split(boxes, centroids);
  if (status == 0)
    status = second->Split(boxes, centroids);
  return status;
}

namespace
{
// Walks down the tree and skips a whole subtree as soon as the line misses its box. This relies on
// a parent box enclosing those of its children, which Split ensures.
void CollectOnLine(ZxAvelTriangleBoxNode* node, const ZxgLine& line, bool forwardOnly, double widen,
                   ZxSArray<ZxAvelTriangleBoxNode*>& leaves)
{
  ZxgBoundingBox b = node->box;
  // The widening is applied to a local copy, so the tree can serve later queries with other
  // margins.
  if (widen > 0.0 && b.IsValid())
  {
    for (int k = 0; k < 3; ++k)
    {
      b.min[k] -= widen;
      b.max[k] += widen;
    }
  }
  double t1 = 0.0, t2 = 0.0;
  if (b.Intersect(line, t1, t2) != 0)
    return;
  // Both parameters negative means that the box lies wholly behind the start point. A start point
  // inside the box gives, for example, -2 and 3, and the box is kept.
  if (forwardOnly && t1 < 0.0 && t2 < 0.0)
    return;
  // Split creates the two children together, so testing the first is enough to know that the
  // second exists.
  if (node->first != nullptr)
  {
    CollectOnLine(node->first, line, forwardOnly, widen, leaves);
    CollectOnLine(node->second, line, forwardOnly, widen, leaves);
    return;
  }
  leaves.Add(node);
}
} // namespace

// Adds the leaves whose widened box meets the line; leaves already in the list stay there. A widen
// of zero or less uses the boxes as they are.
int ZxAvelTriangleBoxNode::CollectLeavesOnLine(const ZxgVector3d& point, const ZxgVector3d& direction,
                                               bool forwardOnly, const double& widen,
                                               ZxSArray<ZxAvelTriangleBoxNode*>& leaves)
{
  // One line for the whole walk down the tree.
  const ZxgLine line(point, direction, 3);
  CollectOnLine(this, line, forwardOnly, widen, leaves);
  return 0;
}

// ---- Face record ----

ZxAvelFaceRecord::~ZxAvelFaceRecord()
{
  // The record owns its segment lists and its tree. Empty slots in the list are allowed, as
  // deleting null does nothing.
  for (ZxAvelSegmentList* list : segmentLists)
    delete list;
  delete tree;
}

// A record without result classes answers true, so it does not stand in the way of IsFullContact.
bool ZxAvelFaceRecord::HasNoInsideTriangle() const
{
  for (const unsigned char c : resultClasses)
  {
    if (c == ZxAvelClassInside)
      return false;
  }
  return true;
}

// Builds the tree once and keeps it. Later changes to the triangles or points do not reach an
// existing tree, so both must be final before the first query.
int ZxAvelFaceRecord::BuildTriangleTree()
{
  if (tree != nullptr)
    return 0;
  const std::uint32_t n = triangles.GetCount();
  ZxAvelTriangleBoxNode* root = new ZxAvelTriangleBoxNode;
  root->indices.SetCapacity(n);
  ZxSArray<ZxgBoundingBox> boxes;
  boxes.SetCapacity(n);
  ZxTStructArray<ZxgVector3d> centroids;
  centroids.SetCapacity(n);
  // The points come from the owning object, which has already placed them, so the boxes are in the
  // same space as the query line. The owner must be set before this call.
  const ZxPoolOfPoints& pool = *owner->GetPoints();
  for (std::uint32_t i = 0; i < n; ++i)
  {
    // Indices, boxes and centroids are filled in step, so that triangle i has entry i in each, as
    // Split expects. The boxes and centroids are needed only while splitting and go when this
    // method returns.
    root->indices.Add(i);
    ZxgVector3d p[3];
    zx::detail::TrianglePoints(pool, triangles[int(i)], p);
    ZxgBoundingBox b;
    for (const ZxgVector3d& q : p)
    {
      b.AddPoint(q, true);
      root->box.AddPoint(q, true);
    }
    boxes.Add(b);
    centroids.Add((p[0] + p[1] + p[2]) * (1.0 / 3.0));
  }
  tree = root;
  return root->Split(boxes, centroids);
}

// Builds the tree on the first query and returns the triangles of the leaves met by the line.
// These are candidates, not hits: a face of 15 triangles is a single leaf, so the answer is all 15
// or none.
int ZxAvelFaceRecord::QueryTriangles(const ZxgVector3d& point, const ZxgVector3d& direction, bool forwardOnly,
                                     const double& widen, ZxTArray<unsigned>& out)
{
  out.SetSize(0);
  if (tree == nullptr)
  {
    const int status = BuildTriangleTree();
    if (status != 0)
      return status;
  }
  ZxSArray<ZxAvelTriangleBoxNode*> leaves;
  tree->CollectLeavesOnLine(point, direction, forwardOnly, widen, leaves);
  return GatherLeafTriangles(leaves, out);
}

// ---- Object ----

ZxAvelSolidIntersect::ZxAvelSolidIntersect() = default;

// At least one source must be given; without an array or a polybrep the tessellation is read
// unconditionally.
ZxAvelSolidIntersect::ZxAvelSolidIntersect(const ZxArrayOfTessData* array, const ZxPolyBrepData* polybrep,
                                           const ZxAnyTessData* tessellation, const ZxMatrix* matrix,
                                           const ZxSArray<sDISTANCE>* distances)
  : m_array(array), m_polybrep(polybrep), m_tessellation(tessellation), m_distances(distances), m_matrix(matrix)
{
  if (array != nullptr)
  {
    // The pool is cloned because the placement below and later added points change it, and the
    // source must keep its own coordinates.
    m_points = ZxPtr<ZxPoolOfPoints>(array->handle->Clone());
  }
  else if (polybrep != nullptr)
  {
    m_points = ZxPtr<ZxPoolOfPoints>(polybrep->pool->Clone());
  }
  else
  {
    m_points = ZxPtr<ZxPoolOfPoints>(new ZxPoolOfPoints);
    ZxTArray<float>& c = m_points->GetCoordinatesForWriting();
    const std::uint32_t n = tessellation->GetCoordinateCount();
    const float* data = tessellation->GetCoordinates();
    c.SetSize(n);
    for (std::uint32_t i = 0; i < n; ++i)
      c[int(i)] = data[i];
  }
  if (matrix != nullptr)
    m_points->Transform(*matrix);
  // Three coordinates make one point. This count is taken before points are added, so that
  // IntialiseClassVertex can tell the source's points from later ones.
  m_initialPointCount = m_points->GetCoordinates().GetCount() / 3;
}

ZxAvelSolidIntersect::~ZxAvelSolidIntersect()
{
  FreeRecords();
}

void ZxAvelSolidIntersect::FreeRecords()
{
  for (ZxAvelFaceRecord* record : m_faceRecords)
    delete record;
  m_faceRecords.RemoveAll();
}

// The source data stays shared, while the points and face records are duplicated. The existing
// records are freed before those of s are read, so s must not be this object; operator= checks for
// that.
void ZxAvelSolidIntersect::CopyFrom(const ZxAvelSolidIntersect& s)
{
  m_array = s.m_array;
  m_polybrep = s.m_polybrep;
  m_tessellation = s.m_tessellation;
  m_distances = s.m_distances;
  m_matrix = s.m_matrix;
  m_initialPointCount = s.m_initialPointCount;
  m_box = s.m_box;
  m_tolerance = s.m_tolerance;
  m_pointClasses = s.m_pointClasses;
  m_faceBoxes = s.m_faceBoxes;
  m_readTriangles = s.m_readTriangles;
  m_readFaces = s.m_readFaces;
  m_removedInPlace = s.m_removedInPlace;
  m_points = s.m_points.IsNull() ? ZxPtr<ZxPoolOfPoints>() : ZxPtr<ZxPoolOfPoints>(s.m_points->Clone());
  FreeRecords();
  for (const ZxAvelFaceRecord* r : s.m_faceRecords)
  {
    ZxAvelFaceRecord* copy = nullptr;
    if (r != nullptr)
    {
      copy = new ZxAvelFaceRecord;
      copy->tessellation = r->tessellation;
      // The owner becomes the new object, because the record reads its points through it. The tree
      // is not taken over, so the copy builds its own on its first query.
      copy->owner = this;
      copy->triangles = r->triangles;
      copy->resultTriangles = r->resultTriangles;
      copy->outsideList = r->outsideList;
      copy->candidateList = r->candidateList;
      copy->resultClasses = r->resultClasses;
      copy->resultSegmentEdges = r->resultSegmentEdges;
      // The lists are duplicated because each record deletes its own; sharing them would delete
      // them twice.
      for (const ZxAvelSegmentList* list : r->segmentLists)
        copy->segmentLists.Add(list == nullptr ? nullptr : new ZxAvelSegmentList(*list));
      copy->box = r->box;
      copy->active = r->active;
    }
    // Empty slots are copied as well, since the position in the list is the face number.
    m_faceRecords.Add(copy);
  }
}

ZxAvelSolidIntersect::ZxAvelSolidIntersect(const ZxAvelSolidIntersect& source)
{
  CopyFrom(source);
}

ZxAvelSolidIntersect& ZxAvelSolidIntersect::operator=(const ZxAvelSolidIntersect& source)
{
  if (this != &source)
    CopyFrom(source);
  return *this;
}

// Tests the sources in the same order as ReadFaceTriangles, so that a face number means the same
// in both.
int ZxAvelSolidIntersect::FaceCount() const
{
  if (m_array != nullptr)
    return int(m_array->elements.GetCount());
  if (m_polybrep != nullptr)
    return int(m_polybrep->GetNumberOfFaces());
  if (m_tessellation != nullptr)
    return int(m_tessellation->GetSolidFaceCount());
  return 0;
}

// Counts result triangles, not the triangles read, and leaves out empty slots and inactive
// records.
unsigned ZxAvelSolidIntersect::GetNumberOfTriangles() const
{
  unsigned n = 0;
  for (const ZxAvelFaceRecord* r : m_faceRecords)
  {
    if (r != nullptr && r->IsActive())
      n += r->resultTriangles.GetCount();
  }
  return n;
}

// Also true when there is no active record, since nothing then contradicts it.
bool ZxAvelSolidIntersect::IsFullContact() const
{
  for (const ZxAvelFaceRecord* r : m_faceRecords)
  {
    if (r != nullptr && r->IsActive() && !r->HasNoInsideTriangle())
      return false;
  }
  return true;
}

namespace
{
// Face boxes and the object's box from the object's own (placed) points.
// Face boxes and the object's box from the object's own (placed) points; the triangles read are
// kept for the face records.
void ComputeBoxes(const ZxPoolOfPoints& pool, const ZxArrayOfTessData* array, const ZxPolyBrepData* polybrep,
                  const ZxAnyTessData* tess, int faces, ZxSArray<ZxgBoundingBox>& boxes, ZxgBoundingBox& total,
                  ZxSArray<ZxSArray<ZxTriangle>>& read, ZxTArray<unsigned char>& present)
{
  boxes.RemoveAll();
  total.SetEmpty();
  read.RemoveAll();
  present.SetSize(0);
  for (int i = 0; i < faces; ++i)
  {
    // A face without data still adds an empty box, an empty list and a zero flag, so that the
    // three arrays stay indexed by face number.
    ZxgBoundingBox box;
    ZxSArray<ZxTriangle> tris;
    const bool has = ReadFaceTriangles(array, polybrep, tess, i, tris);
    if (has)
    {
      const ZxTArray<float>& c = pool.GetCoordinates();
      const float* f = c.GetData();
      const std::uint32_t count = c.GetCount();
      for (const ZxTriangle& t : tris)
      {
        for (int k = 0; k < 3; ++k)
        {
          const std::uint32_t r = t.corners[k].point;
          // A reference is the offset of the x coordinate, so r + 2 must be valid too: with 9
          // coordinates 6 is accepted and 7 throws. The 64-bit sum keeps a reference near the
          // 32-bit limit from wrapping round.
          if (std::uint64_t(r) + 2 >= count)
            throw ZxStrongAssertFailed();
          const double p[3] = {f[r], f[r + 1], f[r + 2]};
          box.AddPoint(p, true);
        }
      }
    }
    boxes.Add(box);
    total.AddBox(box);
    // An empty list is added first and the triangles are moved into it, which avoids duplicating
    // them.
    read.Add(ZxSArray<ZxTriangle>());
    if (has)
      read[i] = std::move(tris);
    present.Add(has ? 1 : 0);
  }
}
} // namespace

// Answers 1 and leaves out unchanged when the source is null or its face boxes cannot be computed.
// On success the caller owns the object.
int ZxAvelSolidIntersect::Create(const ZxPolyBrepData* source, const ZxMatrix* matrix,
                                 const ZxSArray<sDISTANCE>* distances, ZxAvelSolidIntersect*& out)
{
  if (source == nullptr)
    return 1;
  if (source->pool.IsNull())
    throw ZxStrongAssertFailed();
  ZxAvelSolidIntersect* object = new ZxAvelSolidIntersect(nullptr, source, nullptr, matrix, distances);
  ZxSArray<ZxgBoundingBox> check;
  // Only the status matters here. The boxes that are kept come from ComputeBoxes, which uses the
  // object's placed points and also stores the triangles for Initialise.
  if (source->ComputeFaceBoxes(check, matrix) != 0)
  {
    delete object;
    return 1;
  }
  ComputeBoxes(*object->m_points, nullptr, source, nullptr, object->FaceCount(), object->m_faceBoxes, object->m_box,
               object->m_readTriangles, object->m_readFaces);
  out = object;
  return 0;
}

int ZxAvelSolidIntersect::Create(const ZxArrayOfTessData* source, const ZxMatrix* matrix,
                                 const ZxSArray<sDISTANCE>* distances, ZxAvelSolidIntersect*& out)
{
  if (source == nullptr)
    return 1;
  // The constructor clones this pool, so it has to exist before the object is made.
  if (source->handle.IsNull())
    throw ZxStrongAssertFailed();
  ZxAvelSolidIntersect* object = new ZxAvelSolidIntersect(source, nullptr, nullptr, matrix, distances);
  ComputeBoxes(*object->m_points, source, nullptr, nullptr, object->FaceCount(), object->m_faceBoxes, object->m_box,
               object->m_readTriangles, object->m_readFaces);
  out = object;
  return 0;
}

int ZxAvelSolidIntersect::Create(const ZxAnyTessData* source, const ZxMatrix* matrix,
                                 const ZxSArray<sDISTANCE>* distances, ZxAvelSolidIntersect*& out)
{
  if (source == nullptr)
    return 1;
  // There is no pool to check here, as the constructor copies the coordinates into a new one.
  ZxAvelSolidIntersect* object = new ZxAvelSolidIntersect(nullptr, nullptr, source, matrix, distances);
  ComputeBoxes(*object->m_points, nullptr, nullptr, source, object->FaceCount(), object->m_faceBoxes, object->m_box,
               object->m_readTriangles, object->m_readFaces);
  out = object;
  return 0;
}

// Sorts the record's triangles by whether they meet the common box. Both lists hold indices into
// record.triangles in ascending order. Earlier results are cleared first, so a face away from the
// common box ends inactive with empty lists.
int ZxAvelSolidIntersect::SortFaceTriangles(ZxAvelFaceRecord& record, const ZxgBoundingBox& faceBox,
                                            const ZxgBoundingBox& commonBox)
{
  record.candidateList.SetSize(0);
  record.outsideList.SetSize(0);
  record.box.SetEmpty();
  record.active = false;
  if (AreBoxesDisjoint(faceBox, commonBox))
    return 0;
  double c[3], h[3];
  for (int k = 0; k < 3; ++k)
  {
    c[k] = (commonBox.min[k] + commonBox.max[k]) * 0.5;
    h[k] = (commonBox.max[k] - commonBox.min[k]) * 0.5;
  }
  const std::uint32_t n = record.triangles.GetCount();
  record.candidateList.SetCapacity(n);
  record.outsideList.SetCapacity(n);
  const ZxPoolOfPoints& pool = *m_points;
  for (std::uint32_t i = 0; i < n; ++i)
  {
    ZxgVector3d p[3];
    zx::detail::TrianglePoints(pool, record.triangles[int(i)], p);
    // The triangle's own box decides at once when it lies wholly inside or outside the box.
    bool inside = true, apart = false;
    // With a common box from 0 to 10, a triangle within 2 to 4 on each axis is taken at once and
    // one from 12 to 15 on some axis is refused. One from 8 to 12 goes to the exact test, as its
    // own box may overlap where the triangle does not.
    for (int k = 0; k < 3 && !apart; ++k)
    {
      const double lo = std::min({p[0][k], p[1][k], p[2][k]}), hi = std::max({p[0][k], p[1][k], p[2][k]});
      apart = lo > commonBox.max[k] || hi < commonBox.min[k];
      inside = inside && lo >= commonBox.min[k] && hi <= commonBox.max[k];
    }
    if (!apart && (inside || TriangleBoxOverlapDouble(c, h, p[0].AsArray(), p[1].AsArray(), p[2].AsArray())))
    {
      record.candidateList.Add(i);
      // The whole triangle is added, not the part within the common box, so the record's box can
      // reach beyond it.
      for (const ZxgVector3d& q : p)
        record.box.AddPoint(q, true);
    }
    else
    {
      record.outsideList.Add(i);
    }
  }
  if (record.candidateList.GetCount() > 0)
  {
    record.active = true;
    // One segment list slot per candidate, at the same position as in candidateList.
    record.segmentLists.SetSize(record.candidateList.GetCount());
  }
  else
  {
    // Without candidates the outside list is emptied too, which gives the same state as a face
    // whose box is disjoint from the common box.
    record.outsideList.SetSize(0);
  }
  return 0;
}

int ZxAvelSolidIntersect::CreateFaceRecord(const ZxAnySolidFaceTessData* faceData, const ZxAnyTessData* tessellation,
                                           const ZxgBoundingBox& faceBox, const ZxgBoundingBox& commonBox,
                                           ZxAvelFaceRecord*& out)
{
  if (tessellation == nullptr)
    return 1;
  ZxAvelFaceRecord* record = new ZxAvelFaceRecord;
  record->tessellation = tessellation;
  record->owner = this;
  ZxAnyIteratorTriangle it(faceData, tessellation);
  std::uint32_t c[3];
  while (it.NextTriangleIndices(c) == 0)
    record->triangles.Add(zx::detail::MakeTriangle(c[0], c[1], c[2]));
  SortFaceTriangles(*record, faceBox, commonBox);
  out = record;
  return 0;
}

int ZxAvelSolidIntersect::CreateArrayFaceRecord(const ZxTessData* element, const ZxgBoundingBox& faceBox,
                                                const ZxgBoundingBox& commonBox, ZxAvelFaceRecord*& out)
{
  // A null element is a face without data and not an error: the status is 0 and the record stays
  // null.
  out = nullptr;
  if (element == nullptr)
    return 0;
  ZxAvelFaceRecord* record = new ZxAvelFaceRecord;
  record->tessellation = element;
  record->owner = this;
  for (std::uint32_t i = 0; i < m_array->elements.GetCount(); ++i)
  {
    // The element is looked up by address because ReadFaceTriangles needs its face number. If it
    // is not in the array, the record has no triangles and stays inactive.
    if (m_array->elements[int(i)].Get() == element)
    {
      ReadFaceTriangles(m_array, nullptr, nullptr, int(i), record->triangles);
      break;
    }
  }
  SortFaceTriangles(*record, faceBox, commonBox);
  out = record;
  return 0;
}

int ZxAvelSolidIntersect::CreatePolyBrepFaceRecord(const ZxPolyBrepData* polybrep, unsigned face,
                                                   const ZxgBoundingBox& faceBox, const ZxgBoundingBox& commonBox,
                                                   ZxAvelFaceRecord*& out)
{
  out = nullptr;
  ZxAvelFaceRecord* record = new ZxAvelFaceRecord;
  record->tessellation = polybrep;
  record->owner = this;
  if (!ReadFaceTriangles(nullptr, polybrep, nullptr, int(face), record->triangles))
  {
    // The record has not been handed out yet, so it must be freed here.
    delete record;
    return 1;
  }
  SortFaceTriangles(*record, faceBox, commonBox);
  out = record;
  return 0;
}

// Builds the face records for one common box and can be called again with another. The first call
// uses up the triangles kept by Create, and later calls read them from the source again.
int ZxAvelSolidIntersect::Initialise(const ZxgBoundingBox& commonBox, double tolerance)
{
  m_tolerance = tolerance;
  FreeRecords();
  const int faces = FaceCount();
  if (m_array == nullptr && m_polybrep == nullptr && m_tessellation == nullptr)
    return 1;
  m_faceRecords.SetSize(std::uint32_t(faces)); // one slot per face, empty where a face has no data
  for (int i = 0; i < faces; ++i)
  {
    // The face boxes come from Create, so an object without them cannot be initialised.
    if (std::uint32_t(i) >= m_faceBoxes.GetCount())
      throw ZxStrongAssertFailed();
    ZxAvelFaceRecord* record = nullptr;
    int status = 0;
    if (std::uint32_t(i) < m_readFaces.GetCount() && std::uint32_t(i) < m_readTriangles.GetCount())
    {
      // The triangles read for the face boxes.
      if (m_readFaces[i] != 0)
      {
        record = new ZxAvelFaceRecord;
        record->owner = this;
        record->tessellation = m_array != nullptr ? m_array->elements[i].Get()
                                                  : (m_polybrep != nullptr ? m_polybrep : m_tessellation);
        // Moving leaves the kept list without its triangles, so it can serve one call only.
        record->triangles = std::move(m_readTriangles[i]);
        SortFaceTriangles(*record, m_faceBoxes[i], commonBox);
      }
    }
    else if (m_array != nullptr)
      status = CreateArrayFaceRecord(m_array->elements[i].Get(), m_faceBoxes[i], commonBox, record);
    else if (m_polybrep != nullptr)
      status = CreatePolyBrepFaceRecord(m_polybrep, unsigned(i), m_faceBoxes[i], commonBox, record);
    else
    {
      const ZxAnySolidFaceTessData* data = m_tessellation->GetSolidFaceTessData(i);
      if (data != nullptr)
        status = CreateFaceRecord(data, m_tessellation, m_faceBoxes[i], commonBox, record);
    }
    if (status != 0)
      return status;
    m_faceRecords[i] = record;
  }
  // Emptying both arrays makes the size test above fail on the next call, which sends it to the
  // branches that read the source.
  m_readTriangles.RemoveAll();
  m_readFaces.RemoveAll();
  return 0;
}

// Resets the class of each point. With 100 source points and 104 now in the pool, points 0 to 99
// get ZxAvelClassNone and 100 to 103 get ZxAvelClassOn. Points added after this call have no entry
// until it runs again.
int ZxAvelSolidIntersect::IntialiseClassVertex()
{
  if (m_points.IsNull())
    return 1;
  const std::uint32_t n = m_points->GetCoordinates().GetCount() / 3;
  m_pointClasses.SetSize(n);
  for (std::uint32_t i = 0; i < n; ++i)
    m_pointClasses[int(i)] = i < m_initialPointCount ? ZxAvelClassNone : ZxAvelClassOn;
  return 0;
}
