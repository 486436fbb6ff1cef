// Members of the kernel's point pools, counted tessellation containers, stored kinds, polybrep
// data, face records and tessellation parameters that this library carries itself.
#include <zx/tess/ZxAnySolidFaceTessData.h>
#include <zx/tess/ZxGraphicParameters.h>
#include <zx/tess/ZxPolyBrepData.h>
#include <zx/tess/ZxPoolOfPoints.h>
#include <zx/tess/ZxStoredTessData.h>
#include <zx/tess/ZxStripe.h>
#include <zx/tess/ZxTessData.h>
#include <zx/tess/ZxTessIterators.h>

// Point pools.

ZxPoolOfPoints::ZxPoolOfPoints() = default;

ZxPoolOfPoints::~ZxPoolOfPoints()
{
  if (m_borrowed)
    m_coordinates.Forget();  // another object owns the storage
  m_owner.Release();          // once, in both cases
}

int ZxPoolOfPoints::Clear()
{
  m_coordinates.SetSize(0);  // storage kept (borrowed storage stays borrowed, untouched)
  return 0;
}

ZxNormalizedPoolOfPoints::~ZxNormalizedPoolOfPoints()
{
  if (m_normalsBorrowed)
    m_normals.Forget();  // normals of their own are freed with the array
}

int ZxNormalizedPoolOfPoints::Clear()
{
  m_coordinates.SetSize(0);
  m_normals.SetSize(0);
  return 0;
}

// Counted containers.

ZxStripe::ZxStripe() = default;

ZxStripe::~ZxStripe() = default;

ZxArrayOfStripes::ZxArrayOfStripes() = default;

ZxArrayOfStripes::~ZxArrayOfStripes() = default;

ZxArrayOfTessData::ZxArrayOfTessData() = default;

ZxArrayOfTessData::~ZxArrayOfTessData()
{
  handle.Release();
  elements.RemoveAll();
}

void ZxArrayOfTessData::SetHandle(ZxPoolOfPoints* pool)
{
  if (handle.Get() == pool)
    return;
  handle = pool;  // takes the new object before it releases the old one
}

// Stored kinds.

ZxStoredTessData::ZxStoredTessData() = default;

ZxStoredSTessData::ZxStoredSTessData()
{
  shortValue = 0x20;
}

// Face records.

ZxAnySolidFaceTessData::ZxAnySolidFaceTessData()
{
  flagWord = std::uint16_t((flagWord | 0x1) & ~0x4);
}

ZxAnySolidFaceTessData& ZxAnySolidFaceTessData::operator=(const ZxAnySolidFaceTessData& source)
{
  if (this == &source)
    return *this;
  leadingWords = source.leadingWords;
  // colours: the record's own, kept.
  flagWord = source.flagWord;
  for (int i = 0; i < 3; ++i)
    words[i] = source.words[i];
  faceNumber = source.faceNumber;
  shortArray = source.shortArray;
  groupFaces = source.groupFaces;
  word4 = source.word4;
  shortArray2 = source.shortArray2;
  kindWord = source.kindWord;
  firstEntry = source.firstEntry;
  descriptor = source.descriptor;
  for (int i = 0; i < 4; ++i)
    tag.words[i] = source.tag.words[i];
  lastWord = source.lastWord;
  return *this;
}

// Polybrep data.

ZxPolyBrepData::ZxPolyBrepData(ZxPoolOfPoints* pool_, double tolerance_) : pool(pool_), tolerance(tolerance_) {}

ZxPolyBrepData::ZxPolyBrepData(const ZxPolyBrepData& source)
  : ZxTessData(), pool(source.pool), tolerance(source.tolerance), flag(source.flag)
{
  polyFaces = source.polyFaces;
  triangles = source.triangles;
  fans = source.fans;
  stripes = source.stripes;
  polyFacesNoNormal = source.polyFacesNoNormal;
  trianglesNoNormal = source.trianglesNoNormal;
  fansNoNormal = source.fansNoNormal;
  stripesNoNormal = source.stripesNoNormal;
  ranges = source.ranges;
}

ZxPolyBrepData* ZxPolyBrepData::Clone() const
{
  return new ZxPolyBrepData(*this);
}

// Tessellation pointer and parameters.

ZxGraphicParameters::ZxGraphicParameters()
{
  output = new ZxArrayOfTessData;
}

ZxGraphicParameters::ZxGraphicParameters(const ZxGraphicParameters& source)
  : ZxMemoryManageableObject(), diagonalDivisor(source.diagonalDivisor), box(source.box),
    chordHeight(source.chordHeight), angularDeflection(source.angularDeflection), value2(source.value2),
    value3(source.value3), int0(source.int0), int1(source.int1), flag0(source.flag0), flag1(source.flag1),
    handle0(source.handle0), output(source.output), handle2(source.handle2)
{
}

// Iterators.

ZxAnyIteratorTriangleNormal::~ZxAnyIteratorTriangleNormal() = default;

ZxAnyIteratorPoint::~ZxAnyIteratorPoint() = default;
