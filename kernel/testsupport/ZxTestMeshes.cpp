/*
 * Generates small triangle meshes and packs them into the tessellation and poly B-rep containers
 * that tests feed to the kernel. A mesh is a point list, a list of index triples and a parallel
 * list of face ids, so the last two must grow together. The packers walk the ids from 0 to the
 * highest one, and a number without triangles still counts as a face. Packed corners are offsets
 * into a flat float array, three times the point index, which holds only because points are added
 * in mesh order. The closed round and box shapes get their winding settled by a final pass about
 * an inner point.
 */
#include "ZxTestMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace
{
ZxgVector3d Sub(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return ZxgVector3d(a.x - b.x, a.y - b.y, a.z - b.z);
}

ZxgVector3d Cross(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return ZxgVector3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double Dot(const ZxgVector3d& a, const ZxgVector3d& b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The direction follows the corner order by the right-hand rule, so swapping two corners turns the
// normal round.
ZxgVector3d Normal(const ZxTestMesh& mesh, std::size_t t)
{
  const auto c = mesh.Corners(t);
  ZxgVector3d n = Cross(Sub(c[1], c[0]), Sub(c[2], c[0]));
  n.Normalize();
  return n;
}

// Turns every triangle of a convex mesh so that its normal points away from centre.
void OrientOutward(ZxTestMesh& mesh, const ZxgVector3d& centre)
{
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
  {
    const auto c = mesh.Corners(t);
    const ZxgVector3d g((c[0].x + c[1].x + c[2].x) / 3, (c[0].y + c[1].y + c[2].y) / 3, (c[0].z + c[1].z + c[2].z) / 3);
    // A negative product means that the normal looks toward centre; zero leaves the triangle
    // alone. Swapping the last two corners reverses the winding while the first corner stays
    // first, so the cap and pole fans still start at their centre point.
    if (Dot(Cross(Sub(c[1], c[0]), Sub(c[2], c[0])), Sub(g, centre)) < 0)
      std::swap(mesh.triangles[t][1], mesh.triangles[t][2]);
  }
}

// Pushes to both lists at once, so that faces[t] stays the face of triangles[t].
void AddTriangle(ZxTestMesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, int face)
{
  mesh.triangles.push_back({a, b, c});
  mesh.faces.push_back(face);
}

// Triangle indices of the mesh in face order, triangles of a face in mesh order.
std::vector<std::size_t> InFaceOrder(const ZxTestMesh& mesh)
{
  std::vector<std::size_t> order(mesh.triangles.size());
  for (std::size_t t = 0; t < order.size(); ++t)
    order[t] = t;
  // Triangles of one face compare equal, so a plain sort could shuffle them. Face ids {1, 0, 1}
  // give the order 1, 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return mesh.faces[a] < mesh.faces[b]; });
  return order;
}

void Check(bool condition, const char* what)
{
  if (!condition)
    throw std::invalid_argument(what);
}
} // namespace

// The highest id plus one, not the number of distinct ids: ids {0, 3} give 4, with faces 1 and 2
// empty. A mesh without triangles gives 0.
int ZxTestMesh::FaceCount() const
{
  int count = 0;
  for (int f : faces)
    count = std::max(count, f + 1);
  return count;
}

// Scans the whole mesh on each call; an id that no triangle carries gives an empty list.
std::vector<std::array<std::uint32_t, 3>> ZxTestMesh::FaceTriangles(int f) const
{
  std::vector<std::array<std::uint32_t, 3>> result;
  for (std::size_t t = 0; t < triangles.size(); ++t)
  {
    if (faces[t] == f)
      result.push_back(triangles[t]);
  }
  return result;
}

std::array<ZxgVector3d, 3> ZxTestMesh::Corners(std::size_t t) const
{
  // The checked access makes a bad triangle number or corner index throw instead of reading
  // outside the lists.
  return {points.at(triangles.at(t)[0]), points.at(triangles.at(t)[1]), points.at(triangles.at(t)[2])};
}

// The arrays are packed: three doubles per point, three indices per triangle and one id per
// triangle. With faces null, all triangles go to face 0.
ZxTestMesh ZxTestMeshFromArrays(const double* points, std::size_t pointCount, const std::uint32_t* triangles,
                                std::size_t triangleCount, const int* faces)
{
  ZxTestMesh mesh;
  for (std::size_t i = 0; i < pointCount; ++i)
    mesh.points.emplace_back(points + 3 * i);
  for (std::size_t t = 0; t < triangleCount; ++t)
  {
    for (int k = 0; k < 3; ++k)
      Check(triangles[3 * t + k] < pointCount, "triangle corner outside the points");
    // The packers start at face 0, so triangles with a negative id would never be visited.
    Check(faces == nullptr || faces[t] >= 0, "negative face id");
    AddTriangle(mesh, triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2], faces != nullptr ? faces[t] : 0);
  }
  return mesh;
}

ZxTestMesh ZxTestBoxMesh(const ZxgVector3d& minimum, const ZxgVector3d& maximum)
{
  ZxTestMesh mesh;
  // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101)
  // is (maximum.x, minimum.y, maximum.z).
  for (int i = 0; i < 8; ++i)
  {
    mesh.points.emplace_back((i & 1) ? maximum.x : minimum.x, (i & 2) ? maximum.y : minimum.y,
                             (i & 4) ? maximum.z : minimum.z);
  }
  // Corners of each side, by the bit of its axis: -x, +x, -y, +y, -z, +z.
  const std::uint32_t quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (int f = 0; f < 6; ++f)
  {
    AddTriangle(mesh, quads[f][0], quads[f][1], quads[f][2], f);
    AddTriangle(mesh, quads[f][0], quads[f][2], quads[f][3], f);
  }
  // Both sides of an axis are listed with the same turn, so one of each pair starts out facing
  // inward: {0, 2, 6} on the -x side has its normal along +x. This pass turns those.
  OrientOutward(mesh, ZxgVector3d((minimum.x + maximum.x) / 2, (minimum.y + maximum.y) / 2, (minimum.z + maximum.z) / 2));
  return mesh;
}

ZxTestMesh ZxTestUvSphereMesh(const ZxgVector3d& centre, double radius, int nu, int nv)
{
  // With nv = 2 there is a single ring, which both pole fans share, and the band loop does not
  // run. Fewer rings would leave the poles nothing to connect to.
  Check(nu >= 3 && nv >= 2, "sphere needs nu >= 3, nv >= 2");
  ZxTestMesh mesh;
  const double pi = std::numbers::pi;
  mesh.points.emplace_back(centre.x, centre.y, centre.z + radius);
  for (int j = 1; j < nv; ++j)
  {
    const double theta = pi * j / nv;
    for (int i = 0; i < nu; ++i)
    {
      const double phi = 2 * pi * i / nu;
      mesh.points.emplace_back(centre.x + radius * std::sin(theta) * std::cos(phi),
                               centre.y + radius * std::sin(theta) * std::sin(phi), centre.z + radius * std::cos(theta));
    }
  }
  const std::uint32_t south = std::uint32_t(mesh.points.size());
  mesh.points.emplace_back(centre.x, centre.y, centre.z - radius);
  // Point 0 is the north pole and the rings follow, nu points each, from j = 1 to nv - 1. The
  // modulo closes a ring: with nu = 4, ring(2, 4) is 1 + 4 + 0 = 5, the same as ring(2, 0).
  auto ring = [&](int j, int i) { return std::uint32_t(1 + (j - 1) * nu + (i % nu)); };
  for (int i = 0; i < nu; ++i)
    AddTriangle(mesh, 0, ring(1, i), ring(1, i + 1), 0);
  for (int j = 1; j + 1 < nv; ++j)
  {
    for (int i = 0; i < nu; ++i)
    {
      AddTriangle(mesh, ring(j, i), ring(j + 1, i), ring(j + 1, i + 1), 0);
      AddTriangle(mesh, ring(j, i), ring(j + 1, i + 1), ring(j, i + 1), 0);
    }
  }
  for (int i = 0; i < nu; ++i)
    AddTriangle(mesh, south, ring(nv - 1, i + 1), ring(nv - 1, i), 0);
  OrientOutward(mesh, centre);
  return mesh;
}

// Points are laid out as the bottom ring (0 to n - 1), the top ring (n to 2n - 1), the bottom
// centre (2n) and the top centre (2n + 1). ZxTestMakeFanTessData counts on this layout. Face 0 is
// the side, 1 the bottom and 2 the top.
ZxTestMesh ZxTestCylinderMesh(double radius, double height, int n)
{
  Check(n >= 3, "cylinder needs n >= 3");
  ZxTestMesh mesh;
  const double pi = std::numbers::pi;
  for (int level = 0; level < 2; ++level)
  {
    for (int i = 0; i < n; ++i)
    {
      const double phi = 2 * pi * i / n;
      mesh.points.emplace_back(radius * std::cos(phi), radius * std::sin(phi), level * height);
    }
  }
  const std::uint32_t bottom = std::uint32_t(mesh.points.size());
  mesh.points.emplace_back(0.0, 0.0, 0.0);
  const std::uint32_t top = bottom + 1;
  mesh.points.emplace_back(0.0, 0.0, height);
  // The remainder of a negative number is negative in C++, and the bottom cap asks for b(-k).
  // Adding n before the second modulo mends that: with n = 6, b(-1) is (-1 + 6) % 6 = 5.
  auto b = [&](int i) { return std::uint32_t(((i % n) + n) % n); };
  auto t = [&](int i) { return std::uint32_t(n + ((i % n) + n) % n); };
  for (int i = 0; i < n; ++i)
  {
    AddTriangle(mesh, b(i), b(i + 1), t(i + 1), 0);
    AddTriangle(mesh, b(i), t(i + 1), t(i), 0);
  }
  // The bottom cap in fan order: (centre, r0, r(n-1)), (centre, r(n-1), r(n-2)), ...
  for (int k = 0; k < n; ++k)
    AddTriangle(mesh, bottom, b(-k), b(-k - 1), 1);
  for (int i = 0; i < n; ++i)
    AddTriangle(mesh, top, t(i), t(i + 1), 2);
  // At height 0 the centre would lie in the plane of both caps and the test could not tell their
  // sides apart, so the winding stays as built.
  if (height > 0)
    OrientOutward(mesh, ZxgVector3d(0, 0, height / 2));
  return mesh;
}

ZxTestMesh ZxTestTetraMesh(const ZxgVector3d& p0, const ZxgVector3d& p1, const ZxgVector3d& p2, const ZxgVector3d& p3)
{
  // The triple product is six times the signed volume. The fixed corner orders below face outward
  // only when it is positive, and no orienting pass follows; a flat tetrahedron gives 0 and is
  // refused too.
  Check(Dot(Cross(Sub(p1, p0), Sub(p2, p0)), Sub(p3, p0)) > 0, "tetrahedron corners must be positively oriented");
  ZxTestMesh mesh;
  mesh.points = {p0, p1, p2, p3};
  AddTriangle(mesh, 0, 2, 1, 0);  // opposite p3
  AddTriangle(mesh, 0, 1, 3, 1);  // opposite p2
  AddTriangle(mesh, 0, 3, 2, 2);  // opposite p1
  AddTriangle(mesh, 1, 2, 3, 3);  // opposite p0
  return mesh;
}

ZxTestMesh ZxTestPlaneGridMesh(int nx, int ny, double dx, double dy)
{
  Check(nx >= 1 && ny >= 1, "grid needs a cell");
  ZxTestMesh mesh;
  for (int j = 0; j <= ny; ++j)
  {
    for (int i = 0; i <= nx; ++i)
      mesh.points.emplace_back(i * dx, j * dy, 0.0);
  }
  // Points run row by row with nx + 1 in each: with nx = 2, p(1, 1) is 1 * 3 + 1 = 4.
  auto p = [&](int i, int j) { return std::uint32_t(j * (nx + 1) + i); };
  for (int j = 0; j < ny; ++j)
  {
    for (int i = 0; i < nx; ++i)
    {
      // For positive dx and dy both triangles face +z. Their corner order is the one a strip with
      // the upper row first produces, so the mesh matches ZxTestMakeStripTessData triangle by
      // triangle.
      AddTriangle(mesh, p(i, j + 1), p(i, j), p(i + 1, j + 1), 0);
      AddTriangle(mesh, p(i + 1, j + 1), p(i, j), p(i + 1, j), 0);
    }
  }
  return mesh;
}

ZxPtr<ZxStoredArrayOfSolidFaceTessData> ZxTestMakeStoredTessData(const ZxTestMesh& mesh)
{
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data = new ZxStoredArrayOfSolidFaceTessData;
  for (const ZxgVector3d& p : mesh.points)
    data->AddPoint(float(p.x), float(p.y), float(p.z));
  for (int f = 0; f < mesh.FaceCount(); ++f)
  {
    std::vector<std::uint32_t> corners, normals;
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    {
      if (mesh.faces[t] != f)
        continue;
      const ZxgVector3d n = Normal(mesh, t);
      normals.push_back(data->AddNormal(float(n.x), float(n.y), float(n.z)));
      // Corners are offsets of a point's first float, so point 4 becomes 12. The normal's value is
      // used just as AddNormal answers it.
      for (std::uint32_t c : mesh.triangles[t])
        corners.push_back(3 * c);
    }
    // A face without triangles is passed on with a count of 0, so later faces keep their numbers.
    data->AddTriangleFace(corners.data(), std::uint32_t(normals.size()), normals.data());
  }
  return data;
}

ZxPtr<ZxStoredSRawTessData> ZxTestMakeRawTessData(const ZxTestMesh& mesh)
{
  ZxPtr<ZxStoredSRawTessData> data = new ZxStoredSRawTessData;
  for (const ZxgVector3d& p : mesh.points)
    data->AddPoint(float(p.x), float(p.y), float(p.z));
  // A single record covers the whole mesh, with one triangle group per face. Each triangle takes
  // four entries, its normal and then three point offsets. Faces of 2 and 1 triangles give the
  // descriptor {2, 1}, groupFaces {0, 1} and 12 entries.
  ZxAnySolidFaceTessData& record = data->record;
  record.leadingWords.Add(0xFFFF);
  record.kindWord = ZxFaceRecordKind_Triangles;
  record.firstEntry = 0;
  for (int f = 0; f < mesh.FaceCount(); ++f)
  {
    std::uint32_t count = 0;
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    {
      if (mesh.faces[t] != f)
        continue;
      const ZxgVector3d n = Normal(mesh, t);
      data->entries.Add(data->AddNormal(float(n.x), float(n.y), float(n.z)));
      for (std::uint32_t c : mesh.triangles[t])
        data->entries.Add(3 * c);
      ++count;
    }
    record.descriptor.Add(count);
    record.groupFaces.Add(std::uint32_t(f));
  }
  return data;
}

ZxPtr<ZxPolyBrepData> ZxTestMakePolyBrepData(const ZxTestMesh& mesh, bool withNormals)
{
  // The kind of pool chosen here is what makes the static_cast in the loop below valid; both
  // depend on withNormals.
  ZxPtr<ZxPoolOfPoints> pool = withNormals ? new ZxNormalizedPoolOfPoints : new ZxPoolOfPoints;
  for (const ZxgVector3d& p : mesh.points)
    pool->AddPoint(float(p.x), float(p.y), float(p.z));
  ZxPtr<ZxPolyBrepData> data = new ZxPolyBrepData(pool.Get(), 1e-12);
  std::uint32_t next = 0;
  // AddFace takes a range of consecutive triangles, so those of one face must be stored side by
  // side, whatever their order in the mesh.
  const std::vector<std::size_t> order = InFaceOrder(mesh);
  std::size_t at = 0;
  for (int f = 0; f < mesh.FaceCount(); ++f)
  {
    const std::uint32_t first = next;
    // The position at carries on from face to face, so the sorted list is walked once. That needs
    // ids of 0 or more: a negative one would sort first and hold at in place for all faces.
    for (; at < order.size() && mesh.faces[order[at]] == f; ++at)
    {
      const std::size_t t = order[at];
      if (withNormals)
      {
        const ZxgVector3d n = Normal(mesh, t);
        ZxTArray<float>& normals = static_cast<ZxNormalizedPoolOfPoints*>(pool.Get())->GetNormalsForWriting();
        // Taken before the three components are added, this is where the triangle's normal starts;
        // all three corners share it.
        const std::uint32_t offset = normals.GetCount();
        normals.Add(float(n.x));
        normals.Add(float(n.y));
        normals.Add(float(n.z));
        ZxTriangle triangle;
        for (int k = 0; k < 3; ++k)
        {
          triangle.corners[k].point = 3 * mesh.triangles[t][k];
          triangle.corners[k].normal = offset;
        }
        data->triangles.Add(triangle);
      }
      else
      {
        ZxTriangleNoNormal triangle;
        for (int k = 0; k < 3; ++k)
          triangle.corners[k] = 3 * mesh.triangles[t][k];
        data->trianglesNoNormal.Add(triangle);
      }
      ++next;
    }
    // The range end is inclusive, so an empty face cannot be written as one: with first and next
    // both 0, next - 1 would wrap round to the largest unsigned value.
    if (next > first)
      data->AddFace(first, next - 1);
    else
      data->ranges.Add(ZxTriangleRange());  // a face without triangles keeps its place
  }
  data->Finalize();
  return data;
}

namespace
{
// One face tessellation per mesh face on pool, whose point i is mesh point i; each corner's normal
// is the normal of its point when withNormals.
ZxPtr<ZxArrayOfTessData> ArrayOnPool(const ZxTestMesh& mesh, ZxPoolOfPoints* pool, bool withNormals)
{
  ZxPtr<ZxArrayOfTessData> array = new ZxArrayOfTessData;
  // The array and its faces refer to the same pool, so the coordinates are stored once.
  array->SetHandle(pool);
  for (int f = 0; f < mesh.FaceCount(); ++f)
  {
    ZxPtr<ZxSolidFaceTessData> face = new ZxSolidFaceTessData(pool);
    for (const auto& corners : mesh.FaceTriangles(f))
    {
      ZxTriangle triangle;
      for (int k = 0; k < 3; ++k)
      {
        triangle.corners[k].point = 3 * corners[k];
        // Point i and normal i sit at the same offset, which requires a pool with exactly one
        // normal per point, added in point order.
        if (withNormals)
          triangle.corners[k].normal = 3 * corners[k];
      }
      face->triangles.Add(triangle);
    }
    array->elements.Add(ZxPtr<ZxTessData>(face));
  }
  return array;
}
} // namespace

ZxPtr<ZxArrayOfTessData> ZxTestMakeArrayOfTessData(const ZxTestMesh& mesh)
{
  ZxPtr<ZxPoolOfPoints> pool = new ZxPoolOfPoints;
  for (const ZxgVector3d& p : mesh.points)
    pool->AddPoint(float(p.x), float(p.y), float(p.z));
  return ArrayOnPool(mesh, pool.Get(), false);
}

ZxTestMesh ZxTestLayersMesh(const std::vector<double>& heights)
{
  ZxTestMesh mesh;
  // Each height gets three points of its own, so layers never share a point, even at equal
  // heights. Each triangle has area 2 and faces +z.
  for (std::size_t f = 0; f < heights.size(); ++f)
  {
    const std::uint32_t i = std::uint32_t(mesh.points.size());
    const double z = heights[f];
    mesh.points.push_back({-1, -1, z});
    mesh.points.push_back({1, -1, z});
    mesh.points.push_back({0, 1, z});
    mesh.triangles.push_back({i, i + 1, i + 2});
    mesh.faces.push_back(int(f));
  }
  return mesh;
}

// Rounds the coordinates as the packers do when they store floats, so that expected values
// computed from the mesh match the packed data. The mesh is taken by value and the caller's stays
// unchanged.
ZxTestMesh ZxTestMeshAsFloats(ZxTestMesh mesh)
{
  for (ZxgVector3d& p : mesh.points)
    p = ZxgVector3d(float(p.x), float(p.y), float(p.z));
  return mesh;
}

ZxPtr<ZxArrayOfTessData> ZxTestMakeNormalArrayOfTessData(const ZxTestMesh& mesh)
{
  ZxPtr<ZxNormalizedPoolOfPoints> pool = new ZxNormalizedPoolOfPoints;
  for (const ZxgVector3d& p : mesh.points)
  {
    pool->AddPoint(float(p.x), float(p.y), float(p.z));
    // Each point gets the normal (0, 0, 1) whatever the mesh looks like, so only triangles facing
    // +z have normals that agree with their geometry.
    for (int i = 0; i < 3; ++i)
      pool->GetNormalsForWriting().Add(i == 2 ? 1.0f : 0.0f);
  }
  return ArrayOnPool(mesh, pool.Get(), true);
}

ZxPtr<ZxPolyBrepModel> ZxTestMakePolyBrepItem(const ZxTestMesh& mesh, ZxTransformation3d* placement)
{
  // Holds the placement for the whole call, so one created in the argument list still has an owner
  // if building the data throws.
  ZxPtr<ZxTransformation3d> keep(placement);
  ZxPtr<ZxPolyBrepData> data = ZxTestMakePolyBrepData(mesh);
  ZxPtr<ZxPolyBrepModel> item = new ZxPolyBrepModel(data.Get());
  if (placement != nullptr)
    item->SetPlacement(placement);
  return item;
}

ZxPtr<ZxStoredArrayOfSolidFaceTessData> ZxTestMakeStripTessData(int nx, int ny, double dx, double dy)
{
  const ZxTestMesh grid = ZxTestPlaneGridMesh(nx, ny, dx, dy);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data = new ZxStoredArrayOfSolidFaceTessData;
  for (const ZxgVector3d& p : grid.points)
    data->AddPoint(float(p.x), float(p.y), float(p.z));
  const std::uint32_t normal = data->AddNormal(0.0f, 0.0f, 1.0f);
  ZxAnySolidFaceTessData record;
  record.leadingWords.Add(0xFFFF);
  record.kindWord = ZxFaceRecordKind_Strips;
  record.firstEntry = data->entries.GetCount();
  // The descriptor holds the number of strips, then the vertex count of each. With nx = 2 and ny =
  // 1 it is {1, 6}: six vertices make the four triangles of two cells.
  record.descriptor.Add(std::uint32_t(ny));
  auto p = [&](int i, int j) { return std::uint32_t(3 * (j * (nx + 1) + i)); };
  for (int j = 0; j < ny; ++j)
  {
    record.descriptor.Add(std::uint32_t(2 * (nx + 1)));
    for (int i = 0; i <= nx; ++i)
    {
      // Each vertex is a normal and point pair. Starting on the upper row makes the first triangle
      // (0, 1), (0, 0), (1, 1) in grid steps, which faces +z like the stored normal.
      data->entries.Add(normal);
      data->entries.Add(p(i, j + 1));
      data->entries.Add(normal);
      data->entries.Add(p(i, j));
    }
  }
  data->faces.Add(record);
  return data;
}

ZxPtr<ZxStoredArrayOfSolidFaceTessData> ZxTestMakeFanTessData(double radius, int n, bool singleNormal)
{
  // Only the bottom ring and its centre are used by the fan, but the top ring and top centre go
  // into the data as well.
  const ZxTestMesh cylinder = ZxTestCylinderMesh(radius, 0.0, n);
  ZxPtr<ZxStoredArrayOfSolidFaceTessData> data = new ZxStoredArrayOfSolidFaceTessData;
  for (const ZxgVector3d& p : cylinder.points)
    data->AddPoint(float(p.x), float(p.y), float(p.z));
  const std::uint32_t normal = data->AddNormal(0.0f, 0.0f, -1.0f);
  // The bottom centre is point 2n, after the two rings.
  const std::uint32_t centre = 3 * std::uint32_t(2 * n);
  // Centre, then r0, r(n-1), ..., r1, r0.
  std::vector<std::uint32_t> vertices = {centre};
  // Runs down the ring and ends where it began: n = 4 gives 0, 3, 2, 1, 0, which with the centre
  // is six vertices and four triangles. The descending order turns them toward -z, as the stored
  // normal says.
  for (int k = 0; k <= n; ++k)
    vertices.push_back(3 * std::uint32_t((n - k) % n));
  ZxAnySolidFaceTessData record;
  record.leadingWords.Add(0xFFFF);
  record.kindWord = ZxFaceRecordKind_Fans;
  record.firstEntry = data->entries.GetCount();
  record.descriptor.Add(1);
  // Vertex count and flag share one word. With the flag, one normal precedes all the points;
  // without it, each point has its own in front. For n = 4 that is 7 entries against 12.
  record.descriptor.Add(std::uint32_t(vertices.size()) | (singleNormal ? ZxFaceRecordFanSingleNormal : 0u));
  if (singleNormal)
    data->entries.Add(normal);
  for (std::uint32_t v : vertices)
  {
    if (!singleNormal)
      data->entries.Add(normal);
    data->entries.Add(v);
  }
  data->faces.Add(record);
  return data;
}

ZxPtr<ZxCartesianTransformation3d> ZxTestPlacement(const ZxgVector3d& axis, double angle,
                                                   const ZxgVector3d& translation, double scale)
{
  ZxPtr<ZxCartesianTransformation3d> placement = ZxCartesianTransformation3d::CreateRotation(axis, angle, translation);
  placement->SetScale(scale);
  return placement;
}

ZxPtr<ZxAnyTessDataPointer> ZxTestPointer(ZxAnyTessData* data, int face)
{
  return new ZxAnyTessDataPointer(ZxPtr<ZxAnyTessData>(data), face);
}

// Adds the signed volumes of the tetrahedra from the origin to each triangle. For a closed mesh
// the sum does not depend on where the origin lies, and it is positive when the triangles face
// outward. In a unit box with a corner at the origin, the three sides through the origin give 0
// and the other six triangles 1/6 each, so 1 in all.
double ZxTestPolyBrepVolume(const ZxPolyBrepData& data)
{
  const ZxTArray<float>& c = data.pool->GetCoordinates();
  // The argument is already a float offset, not a point index, so it is not multiplied by 3.
  const auto point = [&](std::uint32_t r) { return ZxgVector3d(c[int(r)], c[int(r + 1)], c[int(r + 2)]); };
  double volume = 0.0;
  for (std::uint32_t t = 0; t < data.GetNumberOfTriangles(); ++t)
  {
    std::uint32_t r[3];
    if (data.GetTriangleCorners(t, r) != 0)
      continue;
    volume += point(r[0]).Dot(point(r[1]).Cross(point(r[2]))) / 6.0;
  }
  return volume;
}
