/*
 * Produces reference triangles and hidden lines with OpenCASCADE and measures how far 2D segments
 * lie from each other. The ZxOccPolyReference constructor meshes the models once into one
 * compound; Mesh and Lines both read it, so triangles and lines of different views rest on the
 * same triangulation. Lines gives segments in the plane of a ZxOccView, the same coordinates that
 * its Project gives for 3D points, so the two can be compared by the distance functions at the
 * end.
 */
#include "ZxOccHiddenLines.h"

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include "ZxOccBrepModel.h"

namespace
{
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// Passes the x axis as well as the direction, since gp_Ax2 would otherwise choose its own and the
// lines would be turned against Project.
gp_Ax2 Frame(const ZxOccView& view)
{
  return gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(view.zAxis.x, view.zAxis.y, view.zAxis.z),
                gp_Dir(view.xAxis.x, view.xAxis.y, view.xAxis.z));
}

// A copy of the model's shape moved by placement, meshed as our tessellation is.
TopoDS_Shape MeshedShape(const ZxBrepModel& model, double chordHeight, const ZxMatrix* placement)
{
  // The cast is unchecked, so each model handed in must be a ZxOccBrepModel.
  const auto& occ = static_cast<const zx::occ::ZxOccBrepModel&>(model);
  TopoDS_Shape shape = occ.GetShape();
  if (placement != nullptr)
  {
    const double* m = placement->m;
    gp_Trsf trsf;
    // SetValues takes rows, while m holds columns one after the other with the translation in
    // m[12] to m[14]. A gp_Trsf can hold only a rotation, a uniform scale and a translation, so
    // the placement must not shear or stretch.
    trsf.SetValues(m[0], m[4], m[8], m[12], m[1], m[5], m[9], m[13], m[2], m[6], m[10], m[14]);
    shape = BRepBuilderAPI_Transform(shape, trsf, true).Shape();
  }
  // BRepMesh keeps a triangulation that is already fine enough, so an old one is removed to let
  // chordHeight alone decide the result.
  BRepTools::Clean(shape);
  // The chord height is an absolute length (relative is false), with an angular limit of 40
  // degrees.
  BRepMesh_IncrementalMesh mesh(shape, chordHeight, false, 40.0 * kDegrees, false);
  return shape;
}

void AddEdges(const TopoDS_Shape& compound, std::vector<ZxOccSegment2D>& out)
{
  // A kind without any edges comes as a null shape, which the explorer must not be relied on to
  // handle.
  if (compound.IsNull())
    return;
  for (TopExp_Explorer e(compound, TopAbs_EDGE); e.More(); e.Next())
  {
    BRepAdaptor_Curve curve(TopoDS::Edge(e.Current()));
    const double a = curve.FirstParameter(), b = curve.LastParameter();
    // A straight edge gives one segment; other curves give 16 chords at equal parameter steps.
    const int steps = curve.GetType() == GeomAbs_Line ? 1 : 16;
    gp_Pnt previous = curve.Value(a);
    for (int k = 1; k <= steps; ++k)
    {
      const gp_Pnt next = curve.Value(a + (b - a) * k / steps);
      out.push_back({previous.X(), previous.Y(), next.X(), next.Y()});
      previous = next;
    }
  }
}
} // namespace

ZxOccView::ZxOccView(const ZxgVector3d& direction)
{
  // gp_Dir normalises the direction and throws on a zero vector; gp_Ax2 then picks some x axis
  // perpendicular to it.
  const gp_Ax2 frame(gp_Pnt(0, 0, 0), gp_Dir(direction.x, direction.y, direction.z));
  xAxis = ZxgVector3d(frame.XDirection().X(), frame.XDirection().Y(), frame.XDirection().Z());
  yAxis = ZxgVector3d(frame.YDirection().X(), frame.YDirection().Y(), frame.YDirection().Z());
  zAxis = ZxgVector3d(frame.Direction().X(), frame.Direction().Y(), frame.Direction().Z());
  // In the layout MeshedShape reads, m[0], m[4], m[8] are the xAxis components, so the matrix
  // turns model coordinates into view coordinates, and its first two results match Project.
  const ZxgVector3d axes[3] = {xAxis, yAxis, zAxis};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      matrix.m[4 * row + column] = axes[column][row];
}

std::array<double, 2> ZxOccView::Project(const ZxgVector3d& p) const
{
  return {p.x * xAxis.x + p.y * xAxis.y + p.z * xAxis.z, p.x * yAxis.x + p.y * yAxis.y + p.z * yAxis.z};
}

struct ZxOccPolyReference::Shapes
{
  TopoDS_Compound all;
};

ZxOccPolyReference::ZxOccPolyReference(const std::vector<const ZxBrepModel*>& models,
                                       const std::vector<const ZxMatrix*>& placements, double chordHeight)
  : m_shapes(new Shapes)
{
  BRep_Builder builder;
  builder.MakeCompound(m_shapes->all);
  // The list of placements may be shorter than that of the models; the rest are not placed.
  for (std::size_t i = 0; i < models.size(); ++i)
    builder.Add(m_shapes->all, MeshedShape(*models[i], chordHeight, i < placements.size() ? placements[i] : nullptr));
}

ZxOccPolyReference::~ZxOccPolyReference()
{
  delete m_shapes;
}

ZxTestMesh ZxOccTriangulationMesh(const ZxBrepModel& model, double chordHeight, const ZxMatrix* placement)
{
  return ZxOccPolyReference({&model}, {placement}, chordHeight).Mesh();
}

ZxTestMesh ZxOccPolyReference::Mesh() const
{
  const TopoDS_Shape& shape = m_shapes->all;
  ZxTestMesh mesh;
  // Shared by all faces, so nodes on a common edge become one point, as do coinciding nodes of
  // different models.
  std::map<std::tuple<double, double, double>, std::uint32_t> merged;
  int faceNumber = 0;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next(), ++faceNumber)
  {
    const TopoDS_Face& face = TopoDS::Face(f.Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    // The loop still advances faceNumber, so a face without triangles keeps its number: if the
    // second of three has none, the numbers used are 0 and 2.
    if (triangulation.IsNull())
      continue;
    const gp_Trsf trsf = location.Transformation();
    // Nodes count from 1; slot 0 stays unused.
    std::vector<std::uint32_t> index(std::size_t(triangulation->NbNodes()) + 1);
    for (int i = 1; i <= triangulation->NbNodes(); ++i)
    {
      const gp_Pnt p = triangulation->Node(i).Transformed(trsf);
      // Points as the stored tessellation keeps them (floats), merged when equal.
      const std::tuple<double, double, double> key(float(p.X()), float(p.Y()), float(p.Z()));
      auto found = merged.find(key);
      if (found == merged.end())
      {
        found = merged.emplace(key, std::uint32_t(mesh.points.size())).first;
        mesh.points.emplace_back(std::get<0>(key), std::get<1>(key), std::get<2>(key));
      }
      index[std::size_t(i)] = found->second;
    }
    // The triangulation is wound by the surface, not by the face's orientation, so a reversed face
    // needs two corners swapped: (1, 2, 3) becomes (1, 3, 2).
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int t = 1; t <= triangulation->NbTriangles(); ++t)
    {
      int n1, n2, n3;
      triangulation->Triangle(t).Get(n1, n2, n3);
      if (reversed)
        std::swap(n2, n3);
      const std::array<std::uint32_t, 3> corners = {index[std::size_t(n1)], index[std::size_t(n2)],
                                                    index[std::size_t(n3)]};
      // Merging rounded points can make two corners of a thin triangle equal; such a triangle has
      // no area and is dropped with its face entry.
      if (corners[0] == corners[1] || corners[1] == corners[2] || corners[2] == corners[0])
        continue;
      mesh.triangles.push_back(corners);
      mesh.faces.push_back(faceNumber);
    }
  }
  return mesh;
}

std::vector<ZxOccSegment2D> ZxOccPolyHiddenLines(const std::vector<const ZxBrepModel*>& models,
                                                 const std::vector<const ZxMatrix*>& placements, double chordHeight,
                                                 const ZxOccView& view, unsigned kinds)
{
  // Meshes the models anew on each call; for several views, keep one ZxOccPolyReference and call
  // its Lines.
  return ZxOccPolyReference(models, placements, chordHeight).Lines(view, kinds);
}

std::vector<ZxOccSegment2D> ZxOccPolyReference::Lines(const ZxOccView& view, unsigned kinds) const
{
  Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
  // The algorithm works on the triangulation made in the constructor, and needs the shape and the
  // projector before Update computes visibility.
  algo->Load(m_shapes->all);
  algo->Projector(HLRAlgo_Projector(Frame(view)));
  algo->Update();
  HLRBRep_PolyHLRToShape lines;
  lines.Update(algo);
  std::vector<ZxOccSegment2D> out;
  // kinds is a bit mask; the chosen kinds are appended in this fixed order, visible before hidden.
  if (kinds & ZxOccSharpVisible)
    AddEdges(lines.VCompound(), out);
  if (kinds & ZxOccSmoothVisible)
    AddEdges(lines.Rg1LineVCompound(), out);
  if (kinds & ZxOccOutlineVisible)
    AddEdges(lines.OutLineVCompound(), out);
  if (kinds & ZxOccSharpHidden)
    AddEdges(lines.HCompound(), out);
  if (kinds & ZxOccSmoothHidden)
    AddEdges(lines.Rg1LineHCompound(), out);
  if (kinds & ZxOccOutlineHidden)
    AddEdges(lines.OutLineHCompound(), out);
  return out;
}

std::vector<ZxOccSegment2D> ZxOccPolyHiddenLines(const ZxBrepModel& model, double chordHeight, const ZxOccView& view,
                                                 unsigned kinds, const ZxMatrix* placement)
{
  return ZxOccPolyHiddenLines({&model}, {placement}, chordHeight, view, kinds);
}

double ZxDistanceToSegments(const std::array<double, 2>& p, const std::vector<ZxOccSegment2D>& segments)
{
  // Stays infinite when there are no segments.
  double best = std::numeric_limits<double>::infinity();
  for (const ZxOccSegment2D& s : segments)
  {
    const double dx = s[2] - s[0], dy = s[3] - s[1];
    const double l2 = dx * dx + dy * dy;
    // The nearest point's parameter, clamped to the segment; a segment of no length counts as its
    // start point. For p = (5, 4) and the segment (0, 0) to (2, 0), t = 10 / 4 is clamped to 1 and
    // the distance is 5.
    double t = l2 > 0.0 ? ((p[0] - s[0]) * dx + (p[1] - s[1]) * dy) / l2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    best = std::fmin(best, std::hypot(p[0] - s[0] - t * dx, p[1] - s[1] - t * dy));
  }
  return best;
}

double ZxFarthestFromSegments(const std::vector<ZxOccSegment2D>& a, const std::vector<ZxOccSegment2D>& b, int steps)
{
  // One-sided: measures from a to b only, at steps + 1 samples per segment with both ends
  // included, so steps must be at least 1. An empty a gives 0, and an empty b gives infinity when
  // a has segments.
  double farthest = 0.0;
  for (const ZxOccSegment2D& s : a)
    for (int k = 0; k <= steps; ++k)
    {
      const double t = double(k) / steps;
      farthest = std::fmax(farthest, ZxDistanceToSegments({s[0] + t * (s[2] - s[0]), s[1] + t * (s[3] - s[1])}, b));
    }
  return farthest;
}
