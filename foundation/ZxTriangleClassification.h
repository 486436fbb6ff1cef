#pragma once
#include <cstdint>

#include "foundation/ZxAvelExport.h"

// Small questions about one triangle: where a point lies relative to it, its circumcircle, and
// whether it overlaps an axis-aligned box.

// Codes of ClassifyPointOnTriangle.
enum : std::uint8_t
{
  ZxPointOnTriangleVertex = 16, // within the tolerance of a vertex; index 0, 1 or 2
  ZxPointOnTriangleEdge = 32,   // within the tolerance of an edge, between its ends; index 0 = V0V1, 1 = V1V2, 2 = V2V0
  ZxPointInsideTriangle = 2,
  ZxPointOutsideTriangle = 4
};

// Classifies P against the triangle V0V1V2 with plane normal N (any length), in double
// precision: P is first projected on the plane through V0 (unprojected when N is zero); then the
// vertices V0, V1, V2 (squared distance at most tol^2), then the edges V0V1, V1V2, V2V0 (line
// distance strictly below tol, the foot between the edge's ends), then the inside/outside test
// by cross products. code receives the answer; index is written only for a vertex or an edge, so
// the caller initialises it.
ZX_AVEL_API void ClassifyPointOnTriangle(const double V0[3], const double V1[3], const double V2[3], const double N[3],
                                         const double P[3], double tol, std::uint8_t* code, std::uint32_t* index);

// Centre and radius of the circle through A, B and C. Answers 0, or -1 when the points are
// collinear (the normalisation of the in-plane perpendiculars of the edges fails: their squared
// length, |B - A|^2 |(B - A) x (C - B)|^2, is at most 1e-24, so the test is absolute in the
// sixth power of the size) or their intersection fails; on failure nothing is written.
ZX_AVEL_API int ComputeTriangleCircumcircle(const double A[3], const double B[3], const double C[3], double centre[3],
                                            double& radius);

// Whether the plane with the normal through vert (relative to the box centre) meets the box of
// half sizes maxbox centred at the origin: 1 when it does, else 0. Single precision.
ZX_AVEL_API int PlaneBoxOverlap(const float normal[3], const float vert[3], const float maxbox[3]);

// Separating-axis test of a triangle (nine floats) against the box (centre, half sizes), in
// single precision: 1 when they overlap or touch, 0 when they are separated.
ZX_AVEL_API int TriangleBoxOverlap(const float boxcentre[3], const float boxhalfsize[3], const float triverts[9]);
