#pragma once
#include <cstdint>

#include <zx/base/ZxExport.h>
#include <zx/base/ZxgObject.h>
#include <zx/containers/ZxPtr.h>
#include <zx/containers/ZxSArray.h>
#include <zx/containers/ZxTArray.h>
#include <zx/tess/ZxTessRecords.h>

// Base of the tessellation primitives (stripes, fans, polyfaces). Primitives are not counted:
// they live in array elements and are made and freed with the global new and delete. The
// assignments of the derived classes copy their own fields, never the tag.
class ZX_KERNEL_API ZxTriangleBasedEntity
{
public:
  ZxTriangleBasedEntity() = default;
  ZxTriangleBasedEntity(const ZxTriangleBasedEntity&) : m_tag() {}
  ZxTriangleBasedEntity& operator=(const ZxTriangleBasedEntity&) { return *this; }
  virtual ~ZxTriangleBasedEntity();

  // Copies the four words of tag unless tag is this entity's own.
  virtual void SetTag(const ZxTessTag& tag);
  virtual ZxTessTag& GetTag();
  virtual const ZxTessTag& GetTag() const;

private:
  ZxTessTag m_tag;
};

// A triangle stripe: its vertex references.
class ZX_KERNEL_API ZxTriangleStripe : public ZxTriangleBasedEntity
{
public:
  ZxTriangleStripe() = default;
  ZxTriangleStripe(const ZxTriangleStripe& source) : ZxTriangleBasedEntity(), vertices(source.vertices) {}
  ZxTriangleStripe& operator=(const ZxTriangleStripe& source);
  ~ZxTriangleStripe() override;

  ZxSArray<ZxVertexRef> vertices;
};

// A triangle fan: its vertex references, the centre first.
class ZX_KERNEL_API ZxTriangleFan : public ZxTriangleBasedEntity
{
public:
  ZxTriangleFan() = default;
  ZxTriangleFan(const ZxTriangleFan& source) : ZxTriangleBasedEntity(), vertices(source.vertices) {}
  ZxTriangleFan& operator=(const ZxTriangleFan& source);
  ~ZxTriangleFan() override;

  // The coordinates of vertex in pool, or null when it lies outside.
  static const float* GetPointCoordinates(const ZxTriangleFan& fan, int vertex, const ZxPoolOfPoints& pool);

  ZxSArray<ZxVertexRef> vertices;
};

// A stripe without normals: point offsets and a second index array.
class ZX_KERNEL_API ZxTriangleStripeNoNormal : public ZxTriangleBasedEntity
{
public:
  ZxTriangleStripeNoNormal() = default;
  ZxTriangleStripeNoNormal(const ZxTriangleStripeNoNormal& source)
    : ZxTriangleBasedEntity(), points(source.points), second(source.second)
  {
  }
  ZxTriangleStripeNoNormal& operator=(const ZxTriangleStripeNoNormal& source);
  ~ZxTriangleStripeNoNormal() override;

  ZxTArray<std::uint32_t> points;
  ZxTArray<std::uint32_t> second;
};

// A fan without normals: point offsets (the centre first) and a second index array.
class ZX_KERNEL_API ZxTriangleFanNoNormal : public ZxTriangleBasedEntity
{
public:
  ZxTriangleFanNoNormal() = default;
  ZxTriangleFanNoNormal(const ZxTriangleFanNoNormal& source)
    : ZxTriangleBasedEntity(), points(source.points), second(source.second)
  {
  }
  ZxTriangleFanNoNormal& operator=(const ZxTriangleFanNoNormal& source);
  ~ZxTriangleFanNoNormal() override;

  ZxTArray<std::uint32_t> points;
  ZxTArray<std::uint32_t> second;
};

// A polygonal face: one vertex-reference list per loop, three words and a shared kernel handle.
class ZX_KERNEL_API ZxPolyFace : public ZxTriangleBasedEntity
{
public:
  ZxPolyFace() = default;
  ZxPolyFace(const ZxPolyFace& source);
  // The lists, the three words and the handle (shared: count + 1).
  ZxPolyFace& operator=(const ZxPolyFace& source);
  ~ZxPolyFace() override;

  ZxSArray<ZxSArray<ZxVertexRef>> lists;
  std::uint32_t words[3] = {0, 0, 0};
  ZxPtr<ZxgCountedObject> handle;
};

// A polygonal face without normals: one point-offset list per loop, three words and a handle.
class ZX_KERNEL_API ZxPolyFaceNoNormal : public ZxTriangleBasedEntity
{
public:
  ZxPolyFaceNoNormal() = default;
  ZxPolyFaceNoNormal(const ZxPolyFaceNoNormal& source);
  ZxPolyFaceNoNormal& operator=(const ZxPolyFaceNoNormal& source);
  ~ZxPolyFaceNoNormal() override;

  ZxSArray<ZxTArray<std::uint32_t>> lists;
  std::uint32_t words[3] = {0, 0, 0};
  ZxPtr<ZxgCountedObject> handle;
};
