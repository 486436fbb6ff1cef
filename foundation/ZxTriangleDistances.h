#pragma once
#include "foundation/ZxAvelExport.h"

// Squared Euclidean distances between points, segments and triangles, with the parameters of the
// nearest points. Every point is a pointer to three doubles.
//
// - A point of the triangle (V0, V1, V2) is V0 + s (V1 - V0) + t (V2 - V0), s >= 0, t >= 0,
//   s + t <= 1; E0 = V1 - V0 and E1 = V2 - V0 are its edge vectors. A point of the segment
//   (P0, P1) is P0 + r (P1 - P0), 0 <= r <= 1.
// - Results are squared distances, evaluated as a quadratic in the parameters and returned as
//   its absolute value, never negative. Candidates are compared in a fixed order and a later one
//   replaces the best only when strictly smaller.
// - eps (chosen by the caller; the box-tree clash test passes 1e-12) only selects the parallel
//   branches; it is handed on unchanged from the triangle/triangle functions to the
//   segment/triangle function and on to the segment/segment function.
// - Every out-parameter is written on every call, with the parameters of a nearest point.
//
// Degenerate elements are measured as what they are, never as distance 0 to everything:
// - a segment whose squared length is at most 1e-24 times that of the other segment (or of the
//   longer of the triangle's edges E0, E1) is a point: its start point (r = 0);
// - a triangle whose normal E0 x E1 has a squared length at most 1e-24 |E0|^2 |E1|^2 is measured
//   as its edges (segment/segment, edges V0V1, V0V2, V1V2 in this order) in the segment/triangle
//   function, and as its longest edge in the point/triangle functions (V1V2 on a tie with it,
//   else V0V1), through DistancePointSegment, whose first answer is the plain distance and is
//   squared here; when that edge has zero length, the nearest vertex (V0, V1, V2 in order).
// - Thresholds that are lengths to the fourth power (1e-24 for the point/triangle determinant, eps
//   for the segment/segment determinant) apply as given to elements of unit size and above, and
//   relative to the elements' size (times a c, times A00 A11) below it, so that small but sound
//   elements (micrometre triangles or segments in metre units) are measured exactly.

// Squared distance from P to the triangle given as nine consecutive doubles V0, V1, V2.
ZX_AVEL_API double SqDistPointTriangle(const double triangle[9], const double P[3]);

// Squared distance from P to the triangle; E0 and E1 are given by the caller (V1 - V0, V2 - V0);
// (s, t) of the nearest triangle point.
ZX_AVEL_API double SqDistPointTriangleParam(const double P[3], const double V0[3], const double V1[3],
                                            const double V2[3], const double E0[3], const double E1[3], double& s,
                                            double& t);

// Squared distance between the segments P0P1 and Q0Q1; s on P0P1, t on Q0Q1. The segments are
// parallel when det = |A00 A11 - A01^2| < eps min(1, A00 A11).
ZX_AVEL_API double SqDistSegmentSegment(const double P0[3], const double P1[3], const double Q0[3], const double Q1[3],
                                        double eps, double& s, double& t);

// Squared distance between the segment P0P1 (parameter r) and the triangle V0V1V2 (s, t). The
// segment is parallel to the triangle's plane when (D.N)^2 < eps (D.D)(N.N), D = P1 - P0.
ZX_AVEL_API double SqDistSegmentTriangle(const double P0[3], const double P1[3], const double V0[3],
                                         const double V1[3], const double V2[3], double eps, double& r, double& s,
                                         double& t);

// Squared distance between the triangles A0A1A2 (s, t) and B0B1B2 (u, v): the smallest of the six
// edge/triangle distances (A0A1, A0A2, A1A2 against B, then B0B1, B0B2, B1B2 against A).
ZX_AVEL_API double SqDistTriangleTriangle(const double A0[3], const double A1[3], const double A2[3],
                                          const double B0[3], const double B1[3], const double B2[3], double eps,
                                          double& s, double& t, double& u, double& v);

// The same with the edge vectors given: E0 = A1 - A0, E1 = A2 - A0, F0 = B1 - B0, F1 = B2 - B0;
// they form the end points of the edges A1A2 (A0 + E0 to A0 + E1) and B1B2.
ZX_AVEL_API double SqDistTriangleTriangleWithEdges(const double A0[3], const double A1[3], const double A2[3],
                                                   const double E0[3], const double E1[3], const double B0[3],
                                                   const double B1[3], const double B2[3], const double F0[3],
                                                   const double F1[3], double eps, double& s, double& t, double& u,
                                                   double& v);
