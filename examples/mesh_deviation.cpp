// A host checks whether two triangle meshes agree within a tolerance: a box against a copy whose
// top was raised, and a coarse UV sphere against a fine one. For each pair it prints whether they
// agree, the largest deviation found and where, and which faces deviate.
#include <cstdio>

#include <zx/model/ZxPoint.h>
#include <zx/model/ZxSet.h>

#include "ZxTestMeshes.h"

#include "compare/ZxMeshDeviation.h"

namespace
{
struct Mesh
{
  ZxTStructArray<ZxgVector3d> points;
  ZxTArray<unsigned int> indices;
  ZxTArray<unsigned int> faceIds;
};

Mesh FromTestMesh(const ZxTestMesh& mesh)
{
  Mesh out;
  for (const ZxgVector3d& p : mesh.points)
    out.points.Add(p);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
  {
    for (std::uint32_t i : mesh.triangles[t])
      out.indices.Add(i);
    out.faceIds.Add(unsigned(mesh.faces[t]));
  }
  return out;
}

int Run(const char* title, const Mesh& a, const Mesh& b, double tolerance)
{
  bool identical = false;
  double farthest = 0.0;
  ZxTArray<unsigned int> facesA, facesB;
  ZxPtr<ZxSet> debug(new ZxSet());
  if (CompareTessellations(a.points, b.points, a.indices, b.indices, tolerance, identical, nullptr, nullptr, &farthest,
                           debug.Get(), &a.faceIds, &b.faceIds, &facesA, &facesB) != 0)
    return 1;
  std::printf("%s, tolerance %g: %s\n", title, tolerance,
              identical ? "the meshes agree" : "the meshes deviate");
  // The last two points of the debug set are the farthest centroid and its nearest point.
  const int n = debug->GetNumberOfEntities();
  const auto* from = static_cast<const ZxPoint*>(debug->GetEntity(n - 2))->GetCoordinates();
  const auto* to = static_cast<const ZxPoint*>(debug->GetEntity(n - 1))->GetCoordinates();
  std::printf("  largest deviation %.6f, from (%.4f, %.4f, %.4f) to (%.4f, %.4f, %.4f)\n", farthest, from[0],
              from[1], from[2], to[0], to[1], to[2]);
  std::printf("  %d debug groups of far points\n", n - 2);
  for (const auto* list : {&facesA, &facesB})
  {
    if (list->GetCount() == 0)
      continue;
    std::printf("  faces of %s that deviate:", list == &facesA ? "the first mesh" : "the second mesh");
    for (unsigned int id : *list)
      std::printf(" %u", id);
    std::printf("\n");
  }
  return 0;
}
} // namespace

int main()
{
  const Mesh box = FromTestMesh(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1)));
  const Mesh raised = FromTestMesh(ZxTestBoxMesh(ZxgVector3d(0, 0, 0), ZxgVector3d(1, 1, 1.125)));
  int status = Run("box against a copy with its top raised by 0.125", box, raised, 0.1);
  status |= Run("box against a copy with its top raised by 0.125", box, raised, 0.125);

  const Mesh coarse = FromTestMesh(ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 12, 6));
  const Mesh fine = FromTestMesh(ZxTestUvSphereMesh(ZxgVector3d(0, 0, 0), 1.0, 96, 48));
  status |= Run("coarse sphere (144 triangles) against a fine one", coarse, fine, 0.2);
  status |= Run("coarse sphere (144 triangles) against a fine one", coarse, fine, 0.05);
  return status;
}
