#pragma once
#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxgBoundingBox.h>
#include <zx/geom/ZxgVector3d.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/string/ZxString.h>

// B-rep topology: shells of faces, faces bounded by loops of coedges, coedges using edges,
// edges ending at vertices. The classes here declare the queries; an exact backend derives from
// them and answers for its own model. The topology of a model is built once: every query of the
// model answers the same objects for its life, so callers may key maps by these pointers.
// The defaults answer -1, null or nothing: a kind without a backend cannot answer.

class ZxBrepModel;
class ZxFace;
class ZxLoop;
class ZxShell;
class ZxgCurve;
class ZxgSurface;
class ZxMapPtrToPtr;
class ZxCurveDistanceData;
class ZxStandaloneBody;
class ZxgInterval;
template <class T>
class ZxTStructArray;

// Orientation codes of a face in its shell, one signed byte per face in face order.
inline constexpr signed char ZxFaceOrientation_Forward = 0;
inline constexpr signed char ZxFaceOrientation_Reversed = 1;
inline constexpr signed char ZxFaceOrientation_Unknown = 2;

class ZX_KERNEL_API ZxVertex : public ZxMemoryManageableObject
{
public:
  int GetType() const override { return ZxTypeId_Vertex; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Vertex || ZxMemoryManageableObject::IsKindOf(typeId); }

  // The vertex's point (three doubles, model coordinates); null when there is none.
  virtual const double* GetPoint() const { return nullptr; }
};

class ZX_KERNEL_API ZxEdge : public ZxMemoryManageableObject
{
public:
  int GetType() const override { return ZxTypeId_Edge; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Edge || ZxMemoryManageableObject::IsKindOf(typeId); }

  // Start and end vertex (a further handle): 0, or -1 (out unchanged) when the edge has none.
  virtual int GetStartVertex(ZxPtr<ZxVertex>& vertex) const;
  virtual int GetEndVertex(ZxPtr<ZxVertex>& vertex) const;
  // The edge's identifier in its model: 0 .. edge count - 1, the same in every query and in the
  // loop wires of the model's tessellations. -1 when unknown.
  virtual int GetIndex() const { return -1; }
  // True for an edge of zero length (a pole of a sphere, the apex of a cone).
  virtual bool IsDegenerate() const { return false; }
  // The edge's 3D curve in the model's content units, trimmed to the edge's interval and running
  // in the edge's direction (a new curve held by curve): 0, or -1 (curve released) when the edge
  // has none (a degenerate edge).
  virtual int GetCurve(ZxPtr<ZxgCurve>& curve) const;
};

class ZX_KERNEL_API ZxCoEdge : public ZxMemoryManageableObject
{
public:
  int GetType() const override { return ZxTypeId_CoEdge; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_CoEdge || ZxMemoryManageableObject::IsKindOf(typeId); }

  // The edge used (not counted; it lives as long as the model).
  virtual ZxEdge* GetEdge() const { return nullptr; }
  // The loop that holds this coedge (not counted).
  virtual ZxLoop* GetLoop() const { return nullptr; }
  // True when the coedge runs against its edge's direction.
  virtual bool IsReversed() const { return false; }
  // The coedge's flag byte: 1 when it runs against its edge, else 0.
  virtual unsigned char GetFlagByte() const { return IsReversed() ? 1 : 0; }
  // The other coedges of the same edge (this one left out), in the order of the faces that use
  // the edge, with the face of each mate in faces (both replaced). The flag is accepted for the
  // callers' arity: the mates are the same either way. Answers 0, or -1 (both empty).
  virtual int GetMates(bool flag, ZxSArray<ZxPtr<ZxCoEdge>>& mates, ZxTArray<ZxFace*>& faces) const;
  static int GetMates(const ZxCoEdge& coedge, bool flag, ZxSArray<ZxPtr<ZxCoEdge>>& mates, ZxTArray<ZxFace*>& faces)
  {
    return coedge.GetMates(flag, mates, faces);
  }
  // The tolerance of the coedge's edge in model units (non-negative).
  virtual double GetTolerance() const { return 0.0; }
};

class ZX_KERNEL_API ZxLoop : public ZxMemoryManageableObject
{
public:
  int GetType() const override { return ZxTypeId_Loop; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Loop || ZxMemoryManageableObject::IsKindOf(typeId); }

  // The coedges in loop order (replacing the array's content): 0, or -1.
  virtual int GetCoEdges(ZxSArray<ZxPtr<ZxCoEdge>>& coedges) const;
  // True for a loop made of one degenerate edge (a point loop).
  virtual bool IsPointLoop() const { return false; }
  // The face that holds this loop (not counted).
  virtual ZxFace* GetFace() const { return nullptr; }
};

// A face of a B-rep model; a representation item of its own, so it may be tessellated alone
// (ZxRepresentationItem::Tessellate puts one face tessellation into the parameters' array).
// A face also stands for the exact face that face maps hand out (in the map's frame) and for the
// pieces that the exact intersection takes.
class ZX_KERNEL_API ZxFace : public ZxRepresentationItem
{
public:
  ZxFace() = default;
  ZxFace(const ZxFace&) = delete;
  ZxFace& operator=(const ZxFace&) = delete;
  ~ZxFace() override = default;

  int GetType() const override { return ZxTypeId_Face; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Face || ZxRepresentationItem::IsKindOf(typeId); }

  // The pieces of the face that IntersectFacePieces takes, replacing the array's content. A
  // usable face has at least one; the default answers the face itself. Answers 0, or -1.
  virtual int GetPieces(ZxSArray<ZxPtr<ZxFace>>& pieces) const;
  // The reference that tessellations attached to this face record: the face's identity, stable
  // for the model's life (the model's own face for a face handed out by a face map).
  virtual const void* GetReference() const { return this; }
  // The face's index in its model's face order; -1 when unknown.
  virtual int GetIndex() const { return -1; }
  // Orientation code in its shell (ZxFaceOrientation_...).
  virtual signed char GetOrientation() const { return ZxFaceOrientation_Unknown; }
  // The loops, outer loop first (replacing the array's content): 0, or -1.
  virtual int GetLoops(ZxSArray<ZxPtr<ZxLoop>>& loops) const;
  // The face's surface, owned by the face (not counted); null when there is none.
  virtual const ZxgSurface* GetSurface() const { return nullptr; }
  // A new copy of the face's basis surface (count 0; the caller deletes it); null without one.
  ZxgSurface* CreateBasisSurface(int flag = 1) const;
  // The 3D trim curves of the face, loop by loop (outer loop first; loops without a curve left
  // out): one size per loop, the curves (new, counted) in loop order and one sense per curve (true
  // when the face runs along the edge's direction). Answers 0.
  int GetTrimCurves3d(ZxTArray<int>& loopSizes, ZxSArray<ZxPtr<ZxgCurve>>& curves, ZxTArray<bool>& senses,
                      int flag = 1) const;
  // The same in the face's parameter plane: each curve as a curve in the plane z = 0 whose x and y
  // are the surface's parameters (in our units: 360 per turn). Answers 0; the default gives none.
  virtual int GetTrimCurvesUV(ZxTArray<int>& loopSizes, ZxSArray<ZxPtr<ZxgCurve>>& curves, ZxTArray<bool>& senses,
                              int flag = 1) const;
  // Tells the face that its geometry was moved; it keeps nothing computed from it. Answers 0.
  int Invalidate() { return 0; }
  // The face's name; null when it has none.
  const ZxString* GetName() const { return m_name.IsEmpty() ? nullptr : &m_name; }
  void SetName(const ZxString& name) { m_name = name; }
  // The shell that holds the face (not counted), and its model.
  virtual ZxShell* GetShell() const { return nullptr; }

  // Exact services the free functions below dispatch to (see ZxExactServices.h).
  virtual int IntersectPiece(const ZxFace& other, bool polyBrepMode, bool faceMode, bool orientation1,
                             bool orientation2, double linearTolerance, double angularToleranceDegrees,
                             ZxSArray<ZxPtr<ZxgCurve>>& curves, ZxSArray<ZxPtr<ZxgCountedObject>>& auxiliary,
                             int& contact) const;
  virtual int IntersectWithPlane(const ZxgVector3d& origin, const ZxgVector3d& normal, double toleranceFactor,
                                 double angularTolerance, ZxMapPtrToPtr* shared,
                                 ZxSArray<ZxPtr<ZxgCurve>>& curves) const;

  // Points of the face that are candidates for its nearest point to point (both in the face's
  // frame, model space for a face of a face map), appended to points nearest first. Answers 0
  // with at least one point, or -1 (the default: the face has no exact geometry).
  virtual int ComputeDistanceToPoint(const double point[3], double linearTolerance,
                                     ZxTStructArray<ZxgVector3d>& points) const;
  static int DistanceToPoint(const double* point, const ZxFace& face, double linearTolerance,
                             ZxTStructArray<ZxgVector3d>& points)
  {
    return face.ComputeDistanceToPoint(point, linearTolerance, points);
  }
  // Pairs of points (one on this face, then one on other) that are candidates for the nearest
  // points of the two faces, appended pair by pair nearest first. Answers 0 with at least one
  // pair, or -1 (the default).
  virtual int ComputeDistanceToFace(const ZxFace& other, double linearTolerance,
                                    ZxTStructArray<ZxgVector3d>& pairs) const;
  static int DistanceToFace(const ZxFace& face1, const ZxFace& face2, double linearTolerance,
                            ZxTStructArray<ZxgVector3d>& pairs)
  {
    return face1.ComputeDistanceToFace(face2, linearTolerance, pairs);
  }
  // Pairs of points (one on this face, then one on the curve over interval) that are candidates
  // for the nearest points of the face and the curve, appended pair by pair nearest first (see
  // zx/brep/ZxCurveDistance.h). Answers 0 with at least one pair, or -1 (the default).
  virtual int ComputeDistanceToCurve(const ZxCurveDistanceData& curve, const ZxgInterval& interval,
                                     double linearTolerance, ZxTStructArray<ZxgVector3d>& pairs) const;
  // The same as a free service: -1 for a null curve object or interval.
  static int DistanceToCurve(const ZxCurveDistanceData* curve, const ZxgInterval* interval, const ZxFace& face,
                             double linearTolerance, ZxTStructArray<ZxgVector3d>& pairs);
  // A new body made of this one face (the caller deletes it), or null when none can be made.
  virtual ZxStandaloneBody* MakeStandaloneBody() const;
  static int CreateStandaloneBody(const ZxFace& face, ZxStandaloneBody*& out);

private:
  ZxString m_name;
};

class ZX_KERNEL_API ZxShell : public ZxMemoryManageableObject
{
public:
  int GetType() const override { return ZxTypeId_Shell; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Shell || ZxMemoryManageableObject::IsKindOf(typeId); }

  // The faces in face order and, when orientations is given, one orientation code per face
  // (both replaced). Answers 0, or -1.
  virtual int GetFaces(ZxSArray<ZxPtr<ZxFace>>& faces, ZxTArray<signed char>* orientations) const;
  virtual int GetFaceCount() const { return 0; }
  // The model of the shell (not counted).
  virtual ZxBrepModel* GetModel() const { return nullptr; }
  // The closed box of the shell's faces, in model coordinates: 0, or -1. The int is accepted for
  // the callers' arity.
  virtual int ComputeBoundingBox(int options, ZxgBoundingBox& box) const;
  // The largest tolerance of the shell's geometry, non-negative, in model units.
  virtual double GetTolerance() const { return 0.0; }
  // The surface of face faceIndex (owned by the face, not counted); null when there is no such
  // face. The two further ints are accepted for the callers' arity (they pass 0, 0, 0).
  const ZxgSurface* GetFace(int faceIndex, int flag1, int flag2) const;
};
