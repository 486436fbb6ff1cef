#pragma once
// Exact distances between curves and faces, and the objects that carry an exact face of one
// candidate: the curve object of the curve/face distances, a face made alone (a standalone body),
// its exact model and the placed copy of an exact face, and a face made of planar triangles
// (the exact face of a tessellated model).
#include <zx/base/ZxExport.h>
#include <zx/base/ZxKernelObject.h>
#include <zx/brep/ZxFaceMap.h>
#include <zx/brep/ZxTopology.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxTStructArray.h>
#include <zx/curves/ZxgCurve.h>
#include <zx/geom/ZxgInterval.h>

class ZxTransformation3d;

// The curve of curve/face distances: a curve in model space, shared (counted), and the data a
// backend derives from it (its own edge), made on first use and kept with the object.
class ZX_KERNEL_API ZxCurveDistanceData : public ZxKernelObject
{
public:
  // A new object for curve, with one reference taken for the caller (release it with
  // ZxKernelObject::Delete): 0, or -1 (out null) for a null curve.
  static int Create(const ZxgCurve* curve, ZxCurveDistanceData*& out);

  const ZxgCurve* GetCurve() const { return m_curve.Get(); }

  // A backend's data derived from the curve over the interval it was made for (null until made).
  ZxgCountedObject* GetBackendData(const ZxgInterval& interval) const;
  void SetBackendData(const ZxgInterval& interval, ZxgCountedObject* data) const;

protected:
  explicit ZxCurveDistanceData(const ZxgCurve* curve) : m_curve(const_cast<ZxgCurve*>(curve)) {}
  ~ZxCurveDistanceData() override;

private:
  ZxPtr<ZxgCurve> m_curve;
  mutable ZxPtr<ZxgCountedObject> m_backendData;
  mutable ZxgInterval m_backendInterval;
};

class ZxExactModel;

// A body made of one face of a model, from which an exact model of that face is converted.
// Deleted by its owner through the virtual destructor.
class ZX_KERNEL_API ZxStandaloneBody : public ZxgMemoryObject
{
public:
  explicit ZxStandaloneBody(const ZxFace& face) : m_face(const_cast<ZxFace*>(&face)) {}
  ZxStandaloneBody(const ZxStandaloneBody&) = delete;
  ZxStandaloneBody& operator=(const ZxStandaloneBody&) = delete;
  ~ZxStandaloneBody() override;

  // Readies the body for its conversion. Answers 0.
  virtual int Prepare();
  static int Prepare(ZxStandaloneBody& body) { return body.Prepare(); }
  // The exact model of the face (a new object, or null when none can be made); options are
  // accepted for the callers' arity.
  virtual int ConvertToExact(const ZxFaceMapOptions* options, ZxPtr<ZxExactModel>& model) const;
  static int ConvertToExact(const ZxStandaloneBody& body, const ZxFaceMapOptions* options,
                            ZxPtr<ZxExactModel>& model)
  {
    return body.ConvertToExact(options, model);
  }

  const ZxFace* GetFace() const { return m_face.Get(); }

private:
  ZxPtr<ZxFace> m_face;
};

// The exact model of one face: the face and a scale.
class ZX_KERNEL_API ZxExactModel : public ZxKernelObject
{
public:
  explicit ZxExactModel(const ZxFace& face) : m_face(const_cast<ZxFace*>(&face)) {}

  // Sets the scale of the model's coordinates (null: 1.0). Answers 0.
  static int SetScale(ZxExactModel& model, const double* scale);
  // The exact face of shell index shell and face index face (the model holds one: 0, 0); out is
  // null for any other. The last argument is accepted for the callers' arity. Answers 0, or -1.
  static int GetFace(const ZxExactModel& model, int shell, int face, ZxPtr<ZxFace>& out, int options);

  double GetScale() const { return m_scale; }

protected:
  ~ZxExactModel() override;

private:
  ZxPtr<ZxFace> m_face;
  double m_scale = 1.0;
};

// Exact faces moved by a placement.
class ZX_KERNEL_API ZxExactFace
{
public:
  // A copy of face (a face of a model) moved by placement into out: 0, or -1 (out null) when the
  // face has no model or the backend cannot move it. The tolerance is accepted for the callers'
  // arity.
  static int Transform(const ZxFace& face, const ZxTransformation3d& placement, double linearTolerance,
                       ZxPtr<ZxFace>& out);
};

// A face made of planar triangles (three corners each, model space): the exact face of a face of
// a tessellated model. Its distances are those of the triangles, closed form for points and by a
// sampled and refined search along the curve for curves.
class ZX_KERNEL_API ZxMeshFace : public ZxFace
{
public:
  // corners holds three points per triangle.
  explicit ZxMeshFace(const ZxTStructArray<ZxgVector3d>& corners, int index = -1);

  int GetIndex() const override { return m_index; }
  int ComputeBox(ZxgBoundingBox& box, int options) const override;
  int ComputeDistanceToPoint(const double point[3], double linearTolerance,
                             ZxTStructArray<ZxgVector3d>& points) const override;
  int ComputeDistanceToCurve(const ZxCurveDistanceData& curve, const ZxgInterval& interval, double linearTolerance,
                             ZxTStructArray<ZxgVector3d>& pairs) const override;

  std::uint32_t GetTriangleCount() const { return m_corners.GetCount() / 3; }

private:
  // The squared distance from p to the nearest triangle and the nearest point there.
  double NearestPoint(const ZxgVector3d& p, ZxgVector3d& nearest) const;

  ZxTStructArray<ZxgVector3d> m_corners;
  int m_index;
};
