#pragma once
// The straight line of the geometry library is one class: the unbounded ray of the box and grid
// tests (ZxgLine(point, direction, dimension), PointAt, GetOrigin, GetDirection) is the line curve
// (type 14305) of the curve classes.
#include <zx/curves/ZxgLine.h>
