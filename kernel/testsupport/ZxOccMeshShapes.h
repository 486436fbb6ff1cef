#pragma once
// Meshes and the modelling kernel's triangulated shapes, both ways, for reference tests and
// benchmarks that run the kernel's triangle-based tools on the very triangles our analyses see.
// This header exposes OpenCASCADE: include it only where OpenCASCADE may be seen (tests/reference,
// bench).
#include <TopoDS_Shape.hxx>

#include <ZxTestMeshes.h>

// A compound of one face per mesh face, in face order, each carrying only the triangulation of
// that face's triangles (no surface, no edges).
TopoDS_Shape OccTriangulatedShape(const ZxTestMesh& mesh);
// The triangulations of the faces of a meshed shape (BRepMesh_IncrementalMesh run before), one mesh
// face per face in the order TopExp_Explorer visits them, each under its location; a reversed face
// gets its triangles turned. A face without triangulation keeps its number and has no triangle.
ZxTestMesh OccMeshOfShape(const TopoDS_Shape& shape);
