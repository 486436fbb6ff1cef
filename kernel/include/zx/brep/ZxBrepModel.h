#pragma once
#include <zx/base/ZxExport.h>
#include <zx/brep/ZxBrepData.h>
#include <zx/brep/ZxTopology.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/geom/ZxMatrix.h>
#include <zx/model/ZxCoordinateSystem.h>
#include <zx/model/ZxRepresentationItem.h>

class ZxBody;
class ZxWriterData;
class ZxgSurface;

// A boundary-represented model (type 1000065): one shell of faces. Face index k means the same
// face in GetFace, the face maps, the model's tessellation (face record k) and every face query.
// The defaults describe a model without content; an exact backend derives from this class.
class ZX_KERNEL_API ZxBrepModel : public ZxRepresentationItem
{
public:
  ZxBrepModel() = default;
  ZxBrepModel(const ZxBrepModel&) = delete;
  ZxBrepModel& operator=(const ZxBrepModel&) = delete;
  ~ZxBrepModel() override = default;

  int GetType() const override { return ZxTypeId_BrepModel; }
  // A B-rep model may bound a half space (kind 1000041).
  bool IsKindOf(int typeId) const override
  {
    return typeId == ZxTypeId_BrepModel || typeId == ZxTypeId_SolidMember || ZxRepresentationItem::IsKindOf(typeId);
  }

  // True for a closed solid: a closed shell (no free edge) bounding a volume.
  virtual bool IsSolid() const { return false; }
  // True when the shell has no free edge.
  virtual bool IsClosed() const { return false; }

  virtual int GetFaceCount() const { return 0; }
  int GetSolidFaceCount() const { return GetFaceCount(); }
  int GetNumberOfFaces() const { return GetFaceCount(); }
  // Face k in the model's own coordinates (a further handle): 0, or -1 (out released) when k is
  // out of range.
  virtual int GetFace(int k, ZxPtr<ZxFace>& face) const;
  // Face k as a returned handle; null when out of range.
  ZxPtr<ZxFace> GetFaceItem(int k) const;
  // The shell; null when the model has none.
  virtual ZxPtr<ZxShell> GetShell() const { return nullptr; }
  // The object that lists the faces (the shell): 0, or -1 when there is none.
  int GetFaceContainer(ZxPtr<ZxShell>& container) const;
  // The faces in face order with their orientation codes: 0, or -1 when there is no shell.
  int GetFaces(ZxSArray<ZxPtr<ZxFace>>& faces, ZxTArray<signed char>* orientations) const;

  // Face k under the row-vector matrix placement (null: the model's own face). The placed face is
  // a new object, owned by the caller's handle. Answers 0, or -1 when k is out of range or the
  // placement cannot be applied.
  virtual int GetPlacedFace(int k, const ZxMatrix* placement, ZxPtr<ZxFace>& face) const;

  // Length scale of the model's coordinates, unit factor (model units to millimetres), and linear
  // tolerance.
  virtual double GetScaleFactor() const { return 1.0; }
  // Sets the length scale: the model's tessellations then come in content coordinates times
  // scale (the local frame), while its surfaces, curves, boxes and tolerances stay in content
  // units. Answers 0, or -1 when the kind keeps no scale or scale is not positive and finite.
  virtual int SetScaleFactor(double scale)
  {
    (void)scale;
    return -1;
  }
  // The surface of a model of exactly one face (owned by the face, not counted); null otherwise.
  const ZxgSurface* GetSurface() const;
  // True for a surface model: faces that bound no solid.
  virtual bool IsSurface() const { return false; }
  // True for an open shell: faces that bound no solid and leave free edges.
  virtual bool IsOpenShell() const { return GetFaceCount() > 0 && !IsSolid() && !IsClosed(); }
  // True for a model made from facets (a tessellation turned into faces); an exact model is not.
  // data (the report's writer data) is not read.
  bool IsFaceted(const ZxWriterData* data = nullptr) const
  {
    (void)data;
    return m_faceted;
  }
  void SetFaceted(bool faceted) { m_faceted = faceted; }
  // Copies of the faces' surfaces in face order (a null handle for a face without one): 0, or -1
  // when the model has no faces.
  int GetSurfaces(ZxSArray<ZxPtr<ZxgSurface>>& surfaces) const;
  // A new body (the caller deletes it) over copies of the model's topology and geometry: moving
  // what it holds leaves the model unchanged. 0, or -1 (out null) for a model without shape.
  virtual int CreateBody(ZxBody*& out) const
  {
    out = nullptr;
    return -1;
  }
  virtual double GetUnitFactor() const { return 1.0; }
  virtual double GetTolerance() const { return 1e-7; }
  // 0 when the model may be tessellated.
  virtual int PrepareTessellation() const { return GetFaceCount() > 0 ? 0 : -1; }
  // True when the tessellation answer of a distance stays (the model has no exact faces).
  virtual bool UseTessellationDistance() const { return false; }

  // The model is its own one solid.
  void GetSolids(ZxTArray<ZxBrepModel*>& solids) const override
  {
    solids.SetSize(0);
    solids.Add(const_cast<ZxBrepModel*>(this));
  }
  // The model's B-rep data (a further handle); null when the model keeps none.
  virtual ZxPtr<ZxBrepData> GetBrepData() const { return nullptr; }

  // The model's exact body (not counted: the model owns it); null for a model without shape.
  virtual ZxBody* GetBody() const { return nullptr; }

  // The coordinate system the model's geometry is given in (not counted; null: none).
  ZxCoordinateSystem* GetCoordinateSystem() const { return m_coordinateSystem.Get(); }
  void SetCoordinateSystem(ZxCoordinateSystem* system) { m_coordinateSystem = system; }

private:
  ZxPtr<ZxCoordinateSystem> m_coordinateSystem;
  bool m_faceted = false;
};
