#pragma once
// Generated, outward-wound meshes for the tessellation pass tests: boxes with gridded faces and
// UV spheres, as polybrep data, polybrep model items and tessellation pointers.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include <zx/containers/ZxPtr.h>
#include <zx/platform/ZxPlatform.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxPoolOfPoints.h>

namespace zxtest
{
// Triangles as point triples, grouped in faces.
struct MeshBuilder
{
  std::vector<float> points;
  std::vector<std::vector<std::uint32_t>> faces;  // three point indices per triangle

  std::uint32_t Point(double x, double y, double z)
  {
    points.push_back(float(x));
    points.push_back(float(y));
    points.push_back(float(z));
    return std::uint32_t(points.size() / 3 - 1);
  }
  void NewFace() { faces.emplace_back(); }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
  {
    faces.back().push_back(a);
    faces.back().push_back(b);
    faces.back().push_back(c);
  }

  // Appends the faces of other (reversed, for a cavity, when flip is set).
  void Append(const MeshBuilder& other, bool flip = false)
  {
    const std::uint32_t base = std::uint32_t(points.size() / 3);
    points.insert(points.end(), other.points.begin(), other.points.end());
    for (const auto& face : other.faces)
    {
      NewFace();
      for (std::size_t t = 0; t < face.size(); t += 3)
      {
        if (flip)
          Triangle(base + face[t], base + face[t + 2], base + face[t + 1]);
        else
          Triangle(base + face[t], base + face[t + 1], base + face[t + 2]);
      }
    }
  }

  ZxPtr<ZxPolyBrepData> Data() const
  {
    ZxPtr<ZxPoolOfPoints> pool(new ZxPoolOfPoints());
    for (std::size_t i = 0; i < points.size(); i += 3)
      pool->AddPoint(points[i], points[i + 1], points[i + 2]);
    ZxPtr<ZxPolyBrepData> data(new ZxPolyBrepData(pool.Get(), 1e-6));
    std::uint32_t next = 0;
    for (const auto& face : faces)
    {
      const std::uint32_t first = next;
      for (std::size_t t = 0; t < face.size(); t += 3)
      {
        ZxTriangleNoNormal triangle;
        for (int k = 0; k < 3; ++k)
          triangle.corners[k] = 3 * face[t + std::size_t(k)];
        data->trianglesNoNormal.Add(triangle);
        ++next;
      }
      data->AddFace(first, next - 1);
    }
    data->Finalize();
    return data;
  }
};

// The box [lo, hi] with n x n squares on each of its six faces (two triangles each), wound outward.
// Faces in the order x = lo, x = hi, y = lo, y = hi, z = lo, z = hi.
inline MeshBuilder BoxMesh(const double lo[3], const double hi[3], int n = 1)
{
  MeshBuilder mesh;
  const auto coordinate = [&](int axis, int k) { return lo[axis] + (hi[axis] - lo[axis]) * double(k) / double(n); };
  for (int axis = 0; axis < 3; ++axis)
  {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    for (int side = 0; side < 2; ++side)
    {
      mesh.NewFace();
      std::vector<std::uint32_t> grid;
      for (int i = 0; i <= n; ++i)
      {
        for (int j = 0; j <= n; ++j)
        {
          double p[3];
          p[axis] = side == 0 ? lo[axis] : hi[axis];
          p[u] = coordinate(u, i);
          p[v] = coordinate(v, j);
          grid.push_back(mesh.Point(p[0], p[1], p[2]));
        }
      }
      const auto at = [&](int i, int j) { return grid[std::size_t(i * (n + 1) + j)]; };
      for (int i = 0; i < n; ++i)
      {
        for (int j = 0; j < n; ++j)
        {
          // (u, v, axis) is right-handed: counter-clockwise in (u, v) faces +axis.
          if (side == 1)
          {
            mesh.Triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            mesh.Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
          }
          else
          {
            mesh.Triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
            mesh.Triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
          }
        }
      }
    }
  }
  return mesh;
}

inline MeshBuilder BoxMesh(double x0, double y0, double z0, double x1, double y1, double z1, int n = 1)
{
  const double lo[3] = {x0, y0, z0};
  const double hi[3] = {x1, y1, z1};
  return BoxMesh(lo, hi, n);
}

// A UV sphere of the given centre and radius, slices around z and stacks from pole to pole, in
// one face (faces = 1) or one face per stack band (faces = stacks).
inline MeshBuilder SphereMesh(double cx, double cy, double cz, double radius, int slices, int stacks,
                              bool facePerStack = false)
{
  MeshBuilder mesh;
  const double pi = std::acos(-1.0);
  const std::uint32_t south = mesh.Point(cx, cy, cz - radius);
  std::vector<std::uint32_t> rings;
  for (int s = 1; s < stacks; ++s)
  {
    const double phi = -pi / 2 + pi * double(s) / double(stacks);
    for (int k = 0; k < slices; ++k)
    {
      const double theta = 2 * pi * double(k) / double(slices);
      rings.push_back(mesh.Point(cx + radius * std::cos(phi) * std::cos(theta),
                                 cy + radius * std::cos(phi) * std::sin(theta), cz + radius * std::sin(phi)));
    }
  }
  const std::uint32_t north = mesh.Point(cx, cy, cz + radius);
  const auto ring = [&](int s, int k) { return rings[std::size_t((s - 1) * slices + (k % slices))]; };
  mesh.NewFace();
  for (int k = 0; k < slices; ++k)
    mesh.Triangle(south, ring(1, k + 1), ring(1, k));
  for (int s = 1; s < stacks - 1; ++s)
  {
    if (facePerStack)
      mesh.NewFace();
    for (int k = 0; k < slices; ++k)
    {
      mesh.Triangle(ring(s, k), ring(s, k + 1), ring(s + 1, k + 1));
      mesh.Triangle(ring(s, k), ring(s + 1, k + 1), ring(s + 1, k));
    }
  }
  if (facePerStack)
    mesh.NewFace();
  for (int k = 0; k < slices; ++k)
    mesh.Triangle(ring(stacks - 1, k), ring(stacks - 1, k + 1), north);
  return mesh;
}

// A fixture that fixes the seed of the sampled inclusion tests while a test runs.
class FixedSeedTest : public ::testing::Test
{
protected:
  void SetUp() override { m_previous = ZxCrtSetSeedHook(&Seed); }
  void TearDown() override { ZxCrtSetSeedHook(m_previous); }

private:
  static unsigned Seed() { return 777u; }
  ZxCrtSeedHook m_previous = nullptr;
};

// A polybrep model item on the data.
inline ZxPtr<ZxPolyBrepModel> Item(const ZxPtr<ZxPolyBrepData>& data)
{
  return ZxPtr<ZxPolyBrepModel>(new ZxPolyBrepModel(data.Get()));
}

// The tessellation pointer (all faces) on the data.
inline ZxAnyTessDataPointer Pointer(const ZxPtr<ZxPolyBrepData>& data)
{
  return ZxAnyTessDataPointer(ZxPtr<ZxAnyTessData>(data.Get()), -1);
}
}  // namespace zxtest
