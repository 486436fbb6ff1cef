#pragma once
// A tree of axis-aligned float boxes over the triangles of one tessellation, two children per
// inner node, split lazily: a node is split only when a query needs it. The tree keeps pointers
// to the float coordinates of the tessellation's points, never copies, so it is valid only while
// that tessellation lives.
#include <cstdint>

#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>

#include "foundation/ZxAvelExport.h"

// The largest finite float, the bound of a reset box.
inline constexpr float ZxFloatMaximum = 3.4028235e38f;
// The float epsilon 2^-23.
inline constexpr float ZxFloatEpsilon = 1.1920929e-7f;

// Six floats: minimum x, y, z then maximum x, y, z.
struct ZX_AVEL_API CAABBox
{
  float min[3];
  float max[3];

  // Minimum (F, F, F), maximum (-F, -F, -F): every point grows it.
  void Reset();
  void AddPoint(const float* p);
};

// The bounds of a node's corners along ten directions that the box's axes leave out: the cube's
// diagonals x + y + z, x + y - z, x - y + z, -x + y + z, then the face diagonals x + y, x - y,
// x + z, x - z, y + z, y - z (each the sum or difference of the coordinates, rounded outward).
struct ZX_AVEL_API CAABBoxSlabs
{
  static constexpr int kCount = 10;
  // The first kCornerCount directions have the squared length 3, the others 2.
  static constexpr int kCornerCount = 4;
  float lo[kCount];
  float hi[kCount];
  // The largest absolute coordinate of the corners, rounded up.
  float size;
};

// Three floats in single precision.
struct Vector3df
{
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vector3df() = default;
  Vector3df(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  explicit Vector3df(const float* p) : x(p[0]), y(p[1]), z(p[2]) {}

  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  friend Vector3df operator+(const Vector3df& a, const Vector3df& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3df operator-(const Vector3df& a, const Vector3df& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3df operator*(const Vector3df& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
  friend Vector3df operator*(float k, const Vector3df& a) { return {k * a.x, k * a.y, k * a.z}; }
  // Cross product.
  friend Vector3df operator^(const Vector3df& a, const Vector3df& b)
  {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
};

// A run of one node's entries in the tree's shared arrays (read only).
template <class T>
class CAABBoxEntries
{
public:
  CAABBoxEntries(const T* data, std::uint32_t count) : m_data(data), m_count(count) {}
  std::uint32_t GetCount() const { return m_count; }
  bool IsEmpty() const { return m_count == 0; }
  const T& operator[](int i) const { return m_data[i]; }
  const T* begin() const { return m_data; }
  const T* end() const { return m_data + m_count; }

private:
  const T* m_data;
  std::uint32_t m_count;
};

// The triangles of a whole tree: three vertex pointers and one face index per triangle. Every
// node lists a run of them; a split reorders its parent's run so that the two children's runs
// follow one another.
struct ZX_AVEL_API CAABBoxTreeEntries
{
  ZxTArray<const float*> vertices;
  ZxTArray<std::uint32_t> faces;
};

// A node of the tree. A node lists a run of the triangles of its tree and keeps it after it was
// split (its children list the two halves of the same run). Nodes own their children and cannot
// be copied (a copy would share them); they can be moved.
class ZX_AVEL_API CAABBoxTree
{
public:
  // No children and no triangles; the box is unset (a filler resets it).
  CAABBoxTree();
  CAABBoxTree(const CAABBoxTree&) = delete;
  CAABBoxTree& operator=(const CAABBoxTree&) = delete;
  CAABBoxTree(CAABBoxTree&& source) noexcept;
  CAABBoxTree& operator=(CAABBoxTree&& source) noexcept;
  ~CAABBoxTree();

  CAABBox& Box() { return m_box; }
  const CAABBox& Box() const { return m_box; }
  // The first of the two children (the second follows it); null for a leaf.
  CAABBoxTree* Child() { return m_children; }
  const CAABBoxTree* Child() const { return m_children; }

  // Fill a root that has no children: appends one vertex pointer (three per triangle), then one
  // face index (one per triangle).
  void AddTriangle(const float* p);
  void AddTriangleFaceIndice(const std::uint32_t& face);
  std::uint32_t GetTriangleCount() const { return m_count; }
  CAABBoxEntries<const float*> Vertices() const
  {
    if (m_entries == nullptr)
      return {nullptr, 0};
    // A root being filled may hold the vertices of a triangle whose face is not added yet.
    const std::uint32_t count = m_ownsEntries ? m_entries->vertices.GetCount() - 3 * m_first : 3 * m_count;
    return {m_entries->vertices.GetData() + 3 * std::uint64_t(m_first), count};
  }
  CAABBoxEntries<std::uint32_t> Faces() const
  {
    if (m_entries == nullptr)
      return {nullptr, 0};
    return {m_entries->faces.GetData() + m_first, m_count};
  }

  // The bounds of the node's triangles along the diagonal directions, kept from the last
  // UpdateBox, Split or Intersect (which set them for the nodes they make or start from when
  // unknown); null before, after triangles are added, and for a coordinate that is not finite.
  const CAABBoxSlabs* Slabs() const { return m_slabState == SlabState::Set ? &m_slabs : nullptr; }

  // Splits a leaf into two children along a plane; a set of triangles that no axis separates
  // leaves the node a leaf. Answers 0.
  int Split();
  // The box (and the slabs) recomputed from the vertices. Answers 0.
  int UpdateBox();
  // Descends this tree and other together under the current collision context, handing every
  // triangle pair within its limit distance to it; leaves are split on the way when their flag
  // says so. Stops at the first clash. Answers 0, or -1 when the context failed.
  int Intersect(bool splitThis, bool splitOther, CAABBoxTree& other);
  // Whether the two triangles (three vertex pointers each) lie within the current limit distance
  // L of each other: hit, with their distance. Answers 0.
  int IsTriangleTriangleIntersection(const float** triangle1, const float** triangle2, bool& hit,
                                     double& distance) const;
  // Appends every leaf whose box the line (origin, direction) meets; flag is handed down and
  // takes no part. Answers 0.
  int RayIntersect(const Vector3df& origin, const Vector3df& direction, bool flag,
                   ZxTArray<const CAABBoxTree*>& leaves);

private:
  void DestroyChildren();
  void Release();
  void UpdateSlabs();

  CAABBoxTree* m_children = nullptr;
  CAABBox m_box;
  // The tree's triangles (owned by the root, which made them) and this node's run of them.
  CAABBoxTreeEntries* m_entries = nullptr;
  bool m_ownsEntries = false;
  enum class SlabState : unsigned char
  {
    Unknown,
    Set,
    None
  };
  SlabState m_slabState = SlabState::Unknown;
  std::uint32_t m_first = 0;
  std::uint32_t m_count = 0;
  CAABBoxSlabs m_slabs;
};

// The split axis (longest extent when chooseLongest, else axis 0, 1 or 2 for any other value;
// written back) and plane (the box's middle on it), with the two halves of box. Answers 0.
ZX_AVEL_API int ChooseSplitPlane(const CAABBox& box, bool chooseLongest, std::uint32_t& axis, CAABBox& box1,
                                 CAABBox& box2, float& plane);
// How the whole line (origin, direction) meets box: 0 it misses it, 1 it only touches it, 2 it
// passes through it. flag takes no part. Answers 0.
ZX_AVEL_API int ClassifyLineBox(const CAABBox& box, const float origin[3], const float direction[3], bool flag,
                                std::uint32_t& code);
// Transforms a float point in place by a row-vector matrix, in double, stored back as float.
ZX_AVEL_API void TransformFloatPoint(const ZxMatrix& matrix, float& x, float& y, float& z);
