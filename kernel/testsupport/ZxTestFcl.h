#pragma once
// A test mesh as a bounding-volume-tree model of the Flexible Collision Library, for the
// reference tests and benchmarks that compare the interference answers with it. Header only:
// include it only where FCL is linked.
#include <memory>
#include <vector>

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBBRSS.h>

#include <zx/geom/ZxMatrix.h>
#include <zx/model/ZxTransformation3d.h>

#include <ZxTestMeshes.h>

// A placement matrix as FCL's transform: our matrices take row vectors, x'_i = sum_j x_j m[4 j + i]
// + m[12 + i].
inline fcl::Transform3d ZxTestFclTransform(const ZxMatrix& m)
{
  fcl::Transform3d t = fcl::Transform3d::Identity();
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
      t.linear()(i, j) = m.m[4 * j + i];
    t.translation()(i) = m.m[12 + i];
  }
  return t;
}

inline fcl::Transform3d ZxTestFclTransform(const ZxTransformation3d& placement)
{
  ZxMatrix m;
  placement.GetMatrix(m);
  return ZxTestFclTransform(m);
}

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
