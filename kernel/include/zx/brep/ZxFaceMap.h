#pragma once
#include <cstddef>
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/geom/ZxMatrix.h>

class ZxTransformation3d;

// Conversion options a caller hands to a face map by address (fixed layout). This kernel's face
// maps accept and ignore them.
struct ZxFaceMapOptions
{
  bool flag0 = false;
  bool flag1 = false;
  bool flag2 = false;
  std::int32_t value4 = 3;
  std::int32_t value8 = 16;
  double value16 = 0.0;
  bool flags24[8] = {false, false, false, false, false, false, false, false};
  double value32 = 1.0;
  double value40 = 1.0;
  bool flag48 = false;
  bool flag49 = false;
  void* pointer56 = nullptr;
  void* pointer64 = nullptr;
  void* pointer72 = nullptr;
  bool flag80 = false;
  bool flag81 = false;
  bool flag82 = true;
};
static_assert(offsetof(ZxFaceMapOptions, value4) == 4 && offsetof(ZxFaceMapOptions, value8) == 8 &&
                  offsetof(ZxFaceMapOptions, value16) == 16 && offsetof(ZxFaceMapOptions, flags24) == 24 &&
                  offsetof(ZxFaceMapOptions, value32) == 32 && offsetof(ZxFaceMapOptions, value40) == 40 &&
                  offsetof(ZxFaceMapOptions, flag48) == 48 && offsetof(ZxFaceMapOptions, pointer56) == 56 &&
                  offsetof(ZxFaceMapOptions, pointer72) == 72 && offsetof(ZxFaceMapOptions, flag80) == 80 &&
                  offsetof(ZxFaceMapOptions, flag82) == 82,
              "layout handed to the kernel by address");

// The exact faces of one B-rep model by face index, in model space (under the model's placement).
// Face index i is the face of the model's tessellation face record i. The map may live on the
// stack or be counted. The placed faces are made on first request and kept, so a face index
// always answers the same object while the map lives.
class ZX_KERNEL_API ZxFaceMap : public ZxgCountedObject
{
public:
  // model: the B-rep model item (any other item gives a map without faces); placement: its
  // transformation, null for the identity; options are accepted and not read.
  ZxFaceMap(const ZxRepresentationItem* model, const ZxTransformation3d* placement, double linearTolerance,
            const ZxFaceMapOptions* options);
  ZxFaceMap(const ZxFaceMap&) = delete;
  ZxFaceMap& operator=(const ZxFaceMap&) = delete;
  ~ZxFaceMap() override;

  int NumberOfFaces() const;
  // The exact face of index (a further handle), in model space: 0, or -1 (out released) when the
  // index is out of range or the face cannot be placed.
  int GetFace(int index, ZxPtr<ZxFace>& face) const;
  // The model's own face of index, and its shell in shell; null (shell unchanged) when out of range.
  ZxFace* GetBrepFace(int index, ZxShell*& shell) const;
  // The model (not counted; the map holds it) and the placement matrix (null for the identity).
  const ZxBrepModel* GetModel() const { return m_model.Get(); }
  const ZxMatrix* GetMatrix() const { return m_hasPlacement ? &m_matrix : nullptr; }
  double GetLinearTolerance() const { return m_linearTolerance; }

  // Model file unit and scale, set by the caller right after construction; kept for the caller.
  double modelUnit = 1.0;
  double modelScale = 1.0;

private:
  ZxPtr<ZxBrepModel> m_model;
  ZxMatrix m_matrix;
  bool m_hasPlacement = false;
  double m_linearTolerance = 0.0;
  mutable ZxSArray<ZxPtr<ZxFace>> m_faces;  // placed faces by index, made on demand
};
