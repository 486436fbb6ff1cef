#pragma once
// Builders of wire tessellations for tests: 3D polylines, 2D wires with their descriptions, and
// curve items carrying a wire tessellation record.
#include <utility>
#include <vector>

#include <zx/containers/ZxPtr.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxCurveItem.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/tess/ZxStoredW2DTessData.h>
#include <zx/tess/ZxStoredWTessData.h>

// A wire tessellation of the points, in order.
ZxPtr<ZxStoredWTessData> ZxTestMakeWireTessData(const std::vector<ZxgVector3d>& points);

// One item of a 2D wire description: a polyline (drawn or skipped), or a nested item naming a
// sub-wire (subWire false: a nested item that names none), which moves the position by its
// value unless keepsPosition.
struct ZxTestW2DItem
{
  std::vector<std::pair<float, float>> points;  // a polyline's points
  bool skipped = false;
  bool nested = false;
  std::uint32_t value = 0;  // nested: the sub-wire and the move
  bool subWire = true;
  bool keepsPosition = false;
};

// A 2D wire tessellation whose top-level description has the items, in order, with the points of
// its polylines stored one after the other from offset (floats; the floats before it are zeros).
// subWires: further descriptions, each with its own polylines stored after those of the ones
// before it.
ZxPtr<ZxStoredW2DTessData> ZxTestMakeW2DTessData(const std::vector<ZxTestW2DItem>& items, std::uint32_t offset = 0,
                                                 const std::vector<std::vector<ZxTestW2DItem>>& subWires = {});

// A curve item without curve whose tessellation record holds tessellation, placed by placement
// (null: not placed).
ZxPtr<ZxCurve> ZxTestMakeWireItem(ZxAnyTessData* tessellation, ZxTransformation3d* placement = nullptr);
