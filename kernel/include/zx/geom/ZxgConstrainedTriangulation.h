#pragma once
// Constrained triangulation in a plane, and the triangulation of one triangle along segments that
// lie in it.
//
// The engine (ZxConstrainedTriangulation2d) takes points, boundary loops and constraint segments
// in two dimensions and gives triangles that tile the region the loops enclose (a loop inside
// another is a hole), with every boundary edge and every constraint lying on triangle edges.
// Points closer than the weld tolerance are one point; a point closer than the tolerance to a
// segment or loop edge splits it there; segments that cross are split at their crossing. Every
// decision of the triangulation proper is taken with exact orientation tests (a filtered double
// test, then exact arithmetic), so nearly collinear points never give an inverted or overlapping
// triangle.
#include <cstdint>
#include <vector>

#include <zx/base/ZxExport.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxTessRecords.h>

// Sign of the orientation of a, b, c (two doubles each): 1 counter-clockwise, -1 clockwise, 0 when
// exactly collinear. Exact for every finite input.
ZX_KERNEL_API int ZxOrient2d(const double a[2], const double b[2], const double c[2]);

class ZX_KERNEL_API ZxConstrainedTriangulation2d
{
public:
  // Origin of a point: given by the caller (first and second are -1), or made where two segments
  // cross (first and second the caller's end points of the first segment, parameter the place on
  // it, so that a caller can place the point in its own space).
  struct PointOrigin
  {
    int first = -1;
    int second = -1;
    double parameter = 0.0;
  };
  struct Triangle
  {
    int v[3];                // counter-clockwise
    std::uint8_t constraint; // bit e: edge e (v[e] to v[(e + 1) % 3]) lies on a constraint segment
    std::uint8_t boundary;   // bit e: edge e lies on a boundary loop
  };

  explicit ZxConstrainedTriangulation2d(double weldTolerance = 0.0);
  ~ZxConstrainedTriangulation2d();
  ZxConstrainedTriangulation2d(const ZxConstrainedTriangulation2d&) = delete;
  ZxConstrainedTriangulation2d& operator=(const ZxConstrainedTriangulation2d&) = delete;

  // Adds a point and answers its index: the index of an earlier point when it lies within the weld
  // tolerance of one (the earliest such point).
  int AddPoint(double x, double y);
  // A constraint segment between two points (ignored when they are the same point).
  void AddSegment(int a, int b);
  // A boundary loop through the given points in order, closed back to the first.
  void AddLoop(const std::vector<int>& loop);

  // Builds the triangulation. Answers 0, or -1 (no triangle) when there is no loop, a coordinate
  // is not finite, or the splitting of the segments does not settle.
  int Triangulate();

  // Points after Triangulate: the caller's first (welded ones keep their first index), then the
  // crossing points the engine made.
  std::size_t GetPointCount() const;
  const double* GetPoint(int i) const;
  const PointOrigin& GetOrigin(int i) const;
  const std::vector<Triangle>& GetTriangles() const { return m_result; }

private:
  // One attempt: 0, 1 when a boundary loop came out folded, -1 on failure.
  int Run();

  struct Impl;
  Impl* m_impl;
  std::vector<Triangle> m_result;
};

// Triangulates the triangle v0 v1 v2 along the segments (points 2k and 2k + 1 are segment k) that
// lie in it, within tolerance. normal is the triangle's normal (any length), which fixes the
// projection; outline holds the indices 0, 1, 2 of the corners in corners. The output triangles
// tile the triangle and keep its orientation; every segment lies on their edges, split where
// segments cross or touch. Corner i of the output is the pool offset cornerOffsets[i] when that is
// given; every other point (and the corners without cornerOffsets) is appended to pool, once.
// out receives the triangles (only the first word of each vertex reference set); segmentEdges,
// when given, one byte per triangle whose bit e tells that edge e lies on a segment. Answers 0;
// -1 (out empty) when the triangle is degenerate in its projection, a coordinate is not finite,
// or the engine fails.
ZX_KERNEL_API int TriangulateTriangleWithSegments(ZxPoolOfPoints& pool, const ZxgVector3d& normal, const ZxgVector3d& v0,
                                                  const ZxgVector3d& v1, const ZxgVector3d& v2,
                                                  const ZxTArray<int>& outline, double tolerance,
                                                  const ZxTStructArray<ZxgVector3d>& corners,
                                                  const ZxTStructArray<ZxgVector3d>& segments,
                                                  ZxSArray<ZxTriangle>& out, const std::uint32_t* cornerOffsets = nullptr,
                                                  ZxTArray<unsigned char>* segmentEdges = nullptr);
