#pragma once
#include <zx/base/ZxExport.h>

// Line and triangle intersections in double precision. Every point and direction is a pointer
// to three doubles; directions and normals need not be of unit length. Lines are whole lines
// (both sides of their point): callers that want a half line test the side of the answer.
//
// Tolerance contract of the three services:
// - Degenerate input: a triangle whose normal vanishes (the sine of its angle at the first
//   vertex at most 1e-12, zero-length edges included), a zero direction or a zero normal never
//   gives an answer: the result is false and the outputs are not written.
// - IntersectLinePlane / IntersectLineTriangle: tolerance is dimensionless. The line counts as
//   parallel to the plane (no answer, false) when |cos| of the angle between the line's direction
//   and the plane's normal is at most tolerance. IntersectLineTriangle accepts a hit whose
//   barycentric coordinates are all at least -tolerance, so a line through an edge or a vertex
//   hits every triangle that has it.
// - IntersectTriangles: eps is dimensionless and tolerance is a length (model units).
//   * Each vertex closer than tolerance to the other triangle's plane counts as lying on it.
//   * When all vertices of one triangle lie on one side of the other's plane (after that rule),
//     the answer is false.
//   * Coplanar triangles (one triangle's vertices all within tolerance of the other's plane, or
//     planes whose angle has a sine at most eps) never cross: when they overlap or come within
//     tolerance of each other the answer is true with a == b, a point they share (a touch);
//     otherwise false.
//   * Otherwise each triangle meets the other's plane in a stretch of the line where the two
//     planes meet; when the two stretches overlap, the answer is true with a and b the ends of the
//     common part (a, b in the direction of nP x nQ). When they miss each other by at most
//     tolerance, the answer is true with a == b, the point halfway across the gap: triangles that
//     only touch (at a vertex, at a point within tolerance) give a segment no longer than
//     tolerance, which callers recognise with IsSamePoint(tolerance, a, b). Farther apart: false.
//   a and b are written only when the answer is true.

// Hit point of the line (point, direction) with the plane through planePoint with planeNormal.
ZX_KERNEL_API bool IntersectLinePlane(const double point[3], const double direction[3], const double planePoint[3],
                                      const double planeNormal[3], double tolerance, double hit[3]);

// Hit point of the line (point, direction) with the closed triangle (a, b, c).
ZX_KERNEL_API bool IntersectLineTriangle(const double point[3], const double direction[3], const double a[3],
                                         const double b[3], const double c[3], double tolerance, double hit[3]);

// The segment [a, b] in which the triangles (p0, p1, p2) and (q0, q1, q2) cross or touch.
ZX_KERNEL_API bool IntersectTriangles(const double p0[3], const double p1[3], const double p2[3], const double q0[3],
                                      const double q1[3], const double q2[3], double eps, double tolerance, double a[3],
                                      double b[3]);
