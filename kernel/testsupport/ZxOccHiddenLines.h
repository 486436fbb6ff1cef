#pragma once
// The modelling kernel's polyhedral hidden lines as a reference for tests and benchmarks, on the
// same triangulation our tessellation of an exact model is made from. Nothing of the modelling
// kernel shows in this header.
#include <array>
#include <vector>

#include <zx/brep/ZxBrepModel.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/geom/ZxgVector3d.h>

#include "ZxTestMeshes.h"

// A segment of the drawing plane: x0, y0, x1, y1.
using ZxOccSegment2D = std::array<double, 4>;

// Kinds of the reference's lines.
enum ZxOccLineKinds : unsigned
{
  ZxOccSharpVisible = 1,     // edges between faces (and free edges), visible parts
  ZxOccSmoothVisible = 2,    // edges between faces that meet smoothly, visible parts
  ZxOccOutlineVisible = 4,   // silhouettes, visible parts
  ZxOccSharpHidden = 8,
  ZxOccSmoothHidden = 16,
  ZxOccOutlineHidden = 32,
};

// An orthogonal view toward direction (pointing at the viewer): the drawing frame of the
// reference (x, y its first two axes, z toward the viewer) as our view matrix (row vectors: a
// point p maps to ((p - o) . X, (p - o) . Y, (p - o) . Z) with o the origin).
struct ZxOccView
{
  explicit ZxOccView(const ZxgVector3d& direction);
  ZxgVector3d xAxis, yAxis, zAxis;
  ZxMatrix matrix;
  // The drawing coordinates of a point.
  std::array<double, 2> Project(const ZxgVector3d& p) const;
};

// Models meshed once for repeated reference runs (benchmarks): the models (each with its own
// placement, null: none) meshed as ZxOccTriangulationMesh does.
class ZxOccPolyReference
{
public:
  ZxOccPolyReference(const std::vector<const ZxBrepModel*>& models, const std::vector<const ZxMatrix*>& placements,
                     double chordHeight);
  ~ZxOccPolyReference();
  ZxOccPolyReference(const ZxOccPolyReference&) = delete;
  ZxOccPolyReference& operator=(const ZxOccPolyReference&) = delete;
  // The reference's lines of the kinds asked for, for view.
  std::vector<ZxOccSegment2D> Lines(const ZxOccView& view, unsigned kinds) const;
  // The triangulation, one face per B-rep face, coincident points merged.
  ZxTestMesh Mesh() const;

private:
  struct Shapes;
  Shapes* m_shapes;
};

// A perspective projection of the usual kind for the hidden-line view: the eye at the origin of
// view coordinates looking along -z, near and far planes at distances n and f (w = -z).
inline ZxMatrix ZxTestFrustum(double n, double f)
{
  ZxMatrix p;
  for (double& v : p.m)
    v = 0.0;
  p.m[0] = n;
  p.m[5] = n;
  p.m[10] = -(f + n) / (f - n);
  p.m[11] = -1.0;
  p.m[14] = -2.0 * f * n / (f - n);
  return p;
}

// The triangulation of the model's shape meshed as our tessellation of it is (chord height, 40
// degrees), moved by placement (null: none), as a mesh of one face per B-rep face with coincident
// points merged; triangles with two corners at one point are left out.
ZxTestMesh ZxOccTriangulationMesh(const ZxBrepModel& model, double chordHeight, const ZxMatrix* placement = nullptr);

// The reference's lines of the kinds asked for, on that same triangulation, for view.
std::vector<ZxOccSegment2D> ZxOccPolyHiddenLines(const ZxBrepModel& model, double chordHeight, const ZxOccView& view,
                                                 unsigned kinds, const ZxMatrix* placement = nullptr);

// Several models at once (each with its own placement, null: none), hiding each other.
std::vector<ZxOccSegment2D> ZxOccPolyHiddenLines(const std::vector<const ZxBrepModel*>& models,
                                                 const std::vector<const ZxMatrix*>& placements, double chordHeight,
                                                 const ZxOccView& view, unsigned kinds);

// The largest distance from points along the segments of a (each sampled at steps + 1 points) to
// the segments of b.
double ZxFarthestFromSegments(const std::vector<ZxOccSegment2D>& a, const std::vector<ZxOccSegment2D>& b,
                              int steps = 8);

// Distance from a point to the nearest of the segments (infinity without segments).
double ZxDistanceToSegments(const std::array<double, 2>& p, const std::vector<ZxOccSegment2D>& segments);
