#pragma once
// A test mesh as a bounding-volume-tree model of the Flexible Collision Library, for the
// reference tests and benchmarks that compare the interference answers with it. Header only:
// include it only where FCL is linked.
#include <memory>
#include <vector>

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBBRSS.h>

#include <ZxTestMeshes.h>

inline std::shared_ptr<fcl::CollisionGeometryd> ZxTestFclMesh(const ZxTestMesh& mesh)
{
  auto model = std::make_shared<fcl::BVHModel<fcl::OBBRSSd>>();
  std::vector<fcl::Vector3d> points;
  std::vector<fcl::Triangle> triangles;
  for (const ZxgVector3d& p : mesh.points)
    points.emplace_back(p.x, p.y, p.z);
  for (const auto& t : mesh.triangles)
    triangles.emplace_back(t[0], t[1], t[2]);
  model->beginModel();
  model->addSubModel(points, triangles);
  model->endModel();
  return model;
}
