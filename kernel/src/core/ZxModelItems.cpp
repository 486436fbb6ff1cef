// Entities, items, placements and points of the model.
#include <new>

#include <zx/model/ZxPoint.h>
#include <zx/model/ZxRepresentationItem.h>
#include <zx/model/ZxStep.h>
#include <zx/tess/ZxAnyTessData.h>

ZxAllBase& ZxAllBase::operator=(const ZxAllBase& source)
{
  if (this != &source)
  {
    ZxMemoryManageableObject::operator=(source);
    m_name = source.m_name;
  }
  return *this;
}

ZxAllBase::~ZxAllBase() = default;

// The attribute is duplicated because each step deletes its own; a shared pointer would be deleted
// twice.
ZxStep::ZxStep(const ZxStep& source) : ZxAllBase(source)
{
  if (source.m_graphicAttribute != nullptr)
    m_graphicAttribute = new ZxGraphicAttribute(*source.m_graphicAttribute);
}

ZxStep::~ZxStep()
{
  delete m_graphicAttribute;
}

void ZxStep::SetGraphicAttribute(const ZxGraphicAttribute* attribute)
{
  // The copy comes before the delete, so passing the step's own attribute works, and an exception
  // from new leaves the old one in place.
  ZxGraphicAttribute* copy = attribute != nullptr ? new ZxGraphicAttribute(*attribute) : nullptr;
  delete m_graphicAttribute;
  m_graphicAttribute = copy;
}

ZxPlacementReference::~ZxPlacementReference() = default;

ZxTessellationRecord::ZxTessellationRecord(ZxAnyTessData* tessellation, int face)
  : m_tessellation(tessellation), m_face(face)
{
}

ZxTessellationRecord::~ZxTessellationRecord() = default;

ZxRepresentationItem::~ZxRepresentationItem() = default;

// Wraps the transformation in a new reference that replaces the item's current one; null removes
// the placement.
void ZxRepresentationItem::SetPlacement(ZxTransformation3d* transformation)
{
  if (transformation == nullptr)
  {
    m_placement = nullptr;
    return;
  }
  ZxPtr<ZxTransformation3d> keep(transformation);  // released by us if the reference fails
  ZxPlacementReference* reference = new ZxPlacementReference(transformation);
  if (reference == nullptr)
    throw std::bad_alloc();
  m_placement = reference;
}

ZxPtr<ZxTransformation3d> ZxRepresentationItem::GetMatrix(const ZxPlacementReference* reference)
{
  if (reference == nullptr)
    return ZxPtr<ZxTransformation3d>();
  return reference->GetTransformation();
}

// Without a reference or transformation the matrix is left as it was, so the caller must fill it
// beforehand.
void ZxRepresentationItem::GetPlacementMatrix(const ZxPlacementReference* reference, ZxMatrix& matrix)
{
  if (reference != nullptr && !reference->GetTransformation().IsNull())
    reference->GetTransformation()->GetMatrix(matrix);
}

// Keeps the tessellation and its face number together in one record under the tessellation kind,
// which GetTessellation unpacks again.
int ZxRepresentationItem::SetTessellation(ZxAnyTessData* tessellation, int face)
{
  if (tessellation == nullptr)
    return SetAdditionalData(ZxAdditionalDataKind_Tessellation, nullptr);
  // Holds the tessellation while the record is made, so that one arriving with a count of 0 is
  // released if that fails.
  ZxPtr<ZxAnyTessData> keep(tessellation);
  ZxTessellationRecord* record = new ZxTessellationRecord(tessellation, face);
  if (record == nullptr)
    throw std::bad_alloc();
  return SetAdditionalData(ZxAdditionalDataKind_Tessellation, record);
}

ZxPtr<ZxAnyTessData> ZxRepresentationItem::GetTessellation(int* face) const
{
  ZxPtr<ZxgCountedObject> data;
  if (GetAdditionalData(data, ZxAdditionalDataKind_Tessellation) != 0)
    return ZxPtr<ZxAnyTessData>();
  // The cast checks the type, so data of another type under this kind reads as no tessellation.
  const auto* record = dynamic_cast<const ZxTessellationRecord*>(data.Get());
  if (record == nullptr)
    return ZxPtr<ZxAnyTessData>();
  // The face number is written only on success; otherwise the caller's value stays.
  if (face != nullptr)
    *face = record->GetFace();
  return ZxPtr<ZxAnyTessData>(record->GetTessellation());
}

// Applies the transformation after the item's own placement and stores the product as a new
// placement. If the item is moved by (1, 0, 0) and then scaled by 2, its origin ends at (2, 0, 0).
int ZxRepresentationItem::ApplyTransformation(const ZxTransformation3d* transformation)
{
  if (transformation == nullptr)
    return -1;
  ZxMatrix after;
  transformation->GetMatrix(after);
  // A separate copy, since the product loop still reads after while it writes combined; without an
  // own placement it is already the result.
  ZxMatrix combined = after;
  const ZxPtr<ZxTransformation3d> own = GetMatrix();
  if (!own.IsNull())
  {
    // Row vectors: p (own) (after) = p (own * after).
    ZxMatrix first;
    own->GetMatrix(first);
    for (int r = 0; r < 4; ++r)
    {
      for (int c = 0; c < 4; ++c)
      {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k)
          sum += first.m[4 * r + k] * after.m[4 * k + c];
        combined.m[4 * r + c] = sum;
      }
    }
  }
  // Only the three axis rows and the translation row survive this step; the fourth column is not
  // taken over.
  ZxCartesianTransformation3d* placed = ZxCartesianTransformation3d::CreateFromMatrix(combined);
  if (placed == nullptr)
    throw std::bad_alloc();
  SetPlacement(placed);
  return 0;
}

int ZxRepresentationItem::Tessellate(ZxGraphicParameters&)
{
  return -1;
}

// Default answer -1, with the box left unwritten.
int ZxRepresentationItem::ComputeBox(ZxgBoundingBox&, int) const
{
  return -1;
}

ZxPolyBrepData* ZxRepresentationItem::GetFacetData() const
{
  return nullptr;
}

// The block comes from plain ::operator new in NewCoordinateBlock, so it must go back through
// ::operator delete and not delete[].
ZxPoint::~ZxPoint()
{
  ::operator delete(m_coordinates);
}

double* ZxPoint::NewCoordinateBlock(double x, double y, double z)
{
  double* block = static_cast<double*>(::operator new(3 * sizeof(double)));
  block[0] = x;
  block[1] = y;
  block[2] = z;
  return block;
}

ZxPoint* ZxPoint::Create(double x, double y, double z)
{
  double* coordinates = NewCoordinateBlock(x, y, z);
  ZxPoint* point = new ZxPoint(coordinates);
  // Normally the point takes over the block; it is freed here only when there is no point to own
  // it.
  if (point == nullptr)
    ::operator delete(coordinates);
  return point;
}
