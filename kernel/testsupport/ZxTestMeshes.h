#pragma once
// Builders of tessellated test models that need no OpenCASCADE: meshes given by arrays or
// generated (box, UV sphere, cylinder, tetrahedron, plane grid, all wound outward: seen from
// outside, the corners of every triangle run counter-clockwise), and the tessellation kinds,
// polybrep data and items made from them.
#include <array>
#include <cstdint>
#include <vector>

#include <zx/containers/ZxPtr.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxPolyBrepModel.h>
#include <zx/model/ZxTransformation3d.h>
#include <zx/tess/ZxAnyTessData.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxTessData.h>

// Points, triangles (three point indices each) and the face of every triangle. Faces are numbered
// 0 to FaceCount() - 1; the tessellations made from a mesh list the faces in that order and the
// triangles of a face in mesh order.
struct ZxTestMesh
{
  std::vector<ZxgVector3d> points;
  std::vector<std::array<std::uint32_t, 3>> triangles;
  std::vector<int> faces;

  int FaceCount() const;
  // The triangles of face f, in mesh order.
  std::vector<std::array<std::uint32_t, 3>> FaceTriangles(int f) const;
  // The corners of triangle t.
  std::array<ZxgVector3d, 3> Corners(std::size_t t) const;
};

// A mesh from arrays: pointCount points (x, y, z each), triangleCount triangles (three point
// indices each) and a face per triangle (null: all in face 0).
ZxTestMesh ZxTestMeshFromArrays(const double* points, std::size_t pointCount, const std::uint32_t* triangles,
                                std::size_t triangleCount, const int* faces = nullptr);

// An axis-aligned box: eight points, six faces of two triangles, in the order -x, +x, -y, +y,
// -z, +z.
ZxTestMesh ZxTestBoxMesh(const ZxgVector3d& minimum, const ZxgVector3d& maximum);
// A UV sphere of one face: nu segments round the z axis (at least 3), nv bands from pole to pole
// (at least 2).
ZxTestMesh ZxTestUvSphereMesh(const ZxgVector3d& centre, double radius, int nu, int nv);
// A closed cylinder about the z axis from z = 0 to z = height with n segments (at least 3): face
// 0 the side (2n triangles), face 1 the bottom cap, face 2 the top cap (n triangles each, fanned
// from a centre point).
ZxTestMesh ZxTestCylinderMesh(double radius, double height, int n);
// A tetrahedron of four faces of one triangle each, opposite corners 3, 2, 1, 0 in that order
// (p0, p1, p2, p3 must be positively oriented: (p1 - p0) x (p2 - p0) . (p3 - p0) > 0).
ZxTestMesh ZxTestTetraMesh(const ZxgVector3d& p0 = ZxgVector3d(0, 0, 0), const ZxgVector3d& p1 = ZxgVector3d(1, 0, 0),
                           const ZxgVector3d& p2 = ZxgVector3d(0, 1, 0), const ZxgVector3d& p3 = ZxgVector3d(0, 0, 1));
// An open grid in the plane z = 0 of nx by ny cells of dx by dy from the origin, one face, facing
// +z; cell (i, j) gives triangles 2 (j nx + i) and 2 (j nx + i) + 1.
ZxTestMesh ZxTestPlaneGridMesh(int nx, int ny, double dx, double dy);

// A stored tessellation with one triangle face record per face of the mesh and one normal (the
// unit normal of the triangle) per triangle.
ZxPtr<ZxStoredArrayOfSolidFaceTessData> ZxTestMakeStoredTessData(const ZxTestMesh& mesh);
// A raw stored tessellation: its one record holds a triangle group per face.
ZxPtr<ZxStoredSRawTessData> ZxTestMakeRawTessData(const ZxTestMesh& mesh);
// Polybrep data: one range per face, triangles with normals (one normal per triangle in a
// normalised pool) or without, finalised.
ZxPtr<ZxPolyBrepData> ZxTestMakePolyBrepData(const ZxTestMesh& mesh, bool withNormals = false);
// A soup of one flat triangle per face, face f at height heights[f] (corners (-1, -1), (1, -1),
// (0, 1)): face distances to a point or a triangle above are chosen by the heights.
ZxTestMesh ZxTestLayersMesh(const std::vector<double>& heights);
// The mesh as our tessellations hold it: every coordinate rounded to a float, so that a reference
// library measures the same triangles.
ZxTestMesh ZxTestMeshAsFloats(ZxTestMesh mesh);
// An array of tessellations: one face tessellation per face on the array's shared pool.
ZxPtr<ZxArrayOfTessData> ZxTestMakeArrayOfTessData(const ZxTestMesh& mesh);
// The same on a normalised pool with one normal (0, 0, 1) per point, each corner referring to its
// point's normal, as exact models' face tessellations come.
ZxPtr<ZxArrayOfTessData> ZxTestMakeNormalArrayOfTessData(const ZxTestMesh& mesh);
// A polybrep model item (1000066) of the mesh, placed by placement (null: not placed).
ZxPtr<ZxPolyBrepModel> ZxTestMakePolyBrepItem(const ZxTestMesh& mesh, ZxTransformation3d* placement = nullptr);

// A stored tessellation of the grid of ZxTestPlaneGridMesh(nx, ny, dx, dy) written as one strip
// per row of cells (the same triangles in the same order).
ZxPtr<ZxStoredArrayOfSolidFaceTessData> ZxTestMakeStripTessData(int nx, int ny, double dx, double dy);
// A stored tessellation of the bottom cap of ZxTestCylinderMesh(radius, 0, n) written as one fan
// (the same triangles in the same order), with one normal for the whole fan when singleNormal.
ZxPtr<ZxStoredArrayOfSolidFaceTessData> ZxTestMakeFanTessData(double radius, int n, bool singleNormal);

// A Cartesian placement: a rotation of angle radians about axis, a uniform scale, then a
// translation.
ZxPtr<ZxCartesianTransformation3d> ZxTestPlacement(const ZxgVector3d& axis, double angle,
                                                   const ZxgVector3d& translation, double scale = 1.0);
// Signed volume enclosed by the triangles of data (divergence theorem, in double): the volume of a
// closed, outward polybrep.
double ZxTestPolyBrepVolume(const ZxPolyBrepData& data);

// A tessellation pointer on data (face -1: all faces).
ZxPtr<ZxAnyTessDataPointer> ZxTestPointer(ZxAnyTessData* data, int face = -1);
