#pragma once

// Surface parameters of a point: u, then v.
struct ZxUVPair
{
  double u = 0.0;
  double v = 0.0;
};
