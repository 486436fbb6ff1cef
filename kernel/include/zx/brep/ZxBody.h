#pragma once
#include <zx/base/ZxExport.h>
#include <zx/base/ZxMemoryManageableObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/model/ZxTransformation3d.h>

class ZxBrepModel;
class ZxEdge;
class ZxFace;
class ZxVertex;

// The exact body of a B-rep model (ZxBrepModel::GetBody): the model's topology and geometry as the
// exact kernel holds it, with the body's own transformation. The transformation is held through a
// placement reference (the transformation source), which several bodies may share; a body without
// a transformation source, or a source without a transformation, has none.
class ZX_KERNEL_API ZxBody : public ZxMemoryManageableObject
{
public:
  explicit ZxBody(const ZxBrepModel* model) : m_model(model) {}
  ZxBody(const ZxBody&) = delete;
  ZxBody& operator=(const ZxBody&) = delete;
  ~ZxBody() override;

  int GetType() const override { return ZxTypeId_Body; }
  bool IsKindOf(int typeId) const override { return typeId == ZxTypeId_Body || ZxMemoryManageableObject::IsKindOf(typeId); }

  // The model of the body (not counted: the model owns its body).
  const ZxBrepModel* GetModel() const { return m_model; }

  // The source of the body's transformation (a further handle; null when none).
  ZxPtr<ZxPlacementReference> GetTransformationSource() const { return m_source; }
  // Gives the body a new source holding transformation (null: no transformation).
  void SetTransformation(ZxCartesianTransformation3d* transformation);
  // Shares another source (null: none).
  void SetTransformationSource(ZxPlacementReference* source) { m_source = source; }

  // A body that owns its model (a copy made for it): the body releases the model.
  static ZxBody* CreateOwning(ZxBrepModel* model);

  // The vertices, edges and faces of the body's model, each once (edges and vertices in the order
  // the faces' loops meet them), replacing the array's content: 0, or -1 without a model.
  int GetVertices(ZxSArray<ZxPtr<ZxVertex>>& vertices, int flag = 0) const;
  int GetEdges(ZxSArray<ZxPtr<ZxEdge>>& edges, int flag = 0) const;
  int GetFaces(ZxSArray<ZxPtr<ZxFace>>& faces, int flag = 0) const;
  // Tells the body that its geometry was moved; it keeps nothing computed from it. Answers 0.
  int Invalidate(int flag = 0);

private:
  const ZxBrepModel* m_model;
  ZxPtr<ZxPlacementReference> m_source;
  ZxPtr<ZxRepresentationItem> m_ownedModel;  // the model, when the body owns it
};

// The counted source of the body's transformation (null for a null body or a body without one).
ZX_KERNEL_API ZxPtr<ZxPlacementReference> GetBodyTransformationSource(const ZxBody* body);
// The transformation that source holds, as a further counted handle in out: 0, or -1 (out null)
// for a null source or one whose transformation is not a ZxCartesianTransformation3d.
ZX_KERNEL_API int GetTransformationHandle(const ZxPtr<ZxPlacementReference>& source,
                                          ZxPtr<ZxCartesianTransformation3d>& out);
