/*
 * Moves triangles between the test mesh and Open CASCADE faces that carry only a triangulation.
 * One way builds a compound with a face for each mesh face; the other walks the faces of a shape
 * and collects the triangles they already hold, without meshing anything itself.
 */
#include "ZxOccMeshShapes.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>

TopoDS_Shape OccTriangulatedShape(const ZxTestMesh& mesh)
{
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (int f = 0; f < mesh.FaceCount(); ++f)
  {
    const std::vector<std::array<std::uint32_t, 3>> triangles = mesh.FaceTriangles(f);
    Handle(Poly_Triangulation) triangulation =
        new Poly_Triangulation(int(3 * triangles.size()), int(triangles.size()), Standard_False);
    // Nodes and triangles count from 1 here, and triangles share no nodes: t = 1 fills nodes 4, 5,
    // 6 and becomes triangle 2.
    int node = 1;
    for (std::size_t t = 0; t < triangles.size(); ++t)
    {
      for (int k = 0; k < 3; ++k)
      {
        const ZxgVector3d& p = mesh.points[triangles[t][k]];
        triangulation->SetNode(node + k, gp_Pnt(p.x, p.y, p.z));
      }
      triangulation->SetTriangle(int(t) + 1, Poly_Triangle(node, node + 1, node + 2));
      node += 3;
    }
    TopoDS_Face face;
    builder.MakeFace(face, triangulation);
    builder.Add(compound, face);
  }
  return compound;
}

ZxTestMesh OccMeshOfShape(const TopoDS_Shape& shape)
{
  ZxTestMesh mesh;
  int f = 0;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next(), ++f)
  {
    const TopoDS_Face& face = TopoDS::Face(it.Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    // A face without triangulation still uses up its number: if face 1 of 3 has none, mesh.faces
    // holds only 0 and 2.
    if (triangulation.IsNull())
      continue;
    const std::uint32_t first = std::uint32_t(mesh.points.size());
    for (int i = 1; i <= triangulation->NbNodes(); ++i)
    {
      // Nodes are stored in the face's own frame, so a located face would land in the wrong place
      // without this.
      const gp_Pnt p = triangulation->Node(i).Transformed(location.Transformation());
      mesh.points.emplace_back(p.X(), p.Y(), p.Z());
    }
    // The stored winding ignores the face orientation; swapping two corners turns the triangle to
    // match.
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int i = 1; i <= triangulation->NbTriangles(); ++i)
    {
      int a = 0, b = 0, c = 0;
      triangulation->Triangle(i).Get(a, b, c);
      if (reversed)
        std::swap(b, c);
      mesh.triangles.push_back({first + std::uint32_t(a - 1), first + std::uint32_t(b - 1), first + std::uint32_t(c - 1)});
      mesh.faces.push_back(f);
    }
  }
  return mesh;
}
