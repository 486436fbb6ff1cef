// Members of the kernel's tessellation primitives that this library carries itself.
#include <zx/tess/ZxTessPrimitives.h>

ZxTriangleBasedEntity::~ZxTriangleBasedEntity() = default;

void ZxTriangleBasedEntity::SetTag(const ZxTessTag& tag)
{
  // GetTag hands out a reference to m_tag, so the argument may be this entity's own tag; there is
  // nothing to copy then.
  if (&tag == &m_tag)
    return;
  for (int i = 0; i < 4; ++i)
    m_tag.words[i] = tag.words[i];
}

// The caller can change the tag in place through this reference.
ZxTessTag& ZxTriangleBasedEntity::GetTag()
{
  return m_tag;
}

const ZxTessTag& ZxTriangleBasedEntity::GetTag() const
{
  return m_tag;
}

// Assigns the vertices alone and calls no base assignment, so a tag set on the target is not
// replaced by the source's.
ZxTriangleStripe& ZxTriangleStripe::operator=(const ZxTriangleStripe& source)
{
  vertices = source.vertices;
  return *this;
}

ZxTriangleStripe::~ZxTriangleStripe() = default;

ZxTriangleFan& ZxTriangleFan::operator=(const ZxTriangleFan& source)
{
  vertices = source.vertices;
  return *this;
}

ZxTriangleFan::~ZxTriangleFan() = default;

// Both arrays have to be copied together; as in the stripe with normals, no base assignment is
// called.
ZxTriangleStripeNoNormal& ZxTriangleStripeNoNormal::operator=(const ZxTriangleStripeNoNormal& source)
{
  points = source.points;
  second = source.second;
  return *this;
}

ZxTriangleStripeNoNormal::~ZxTriangleStripeNoNormal() = default;

ZxTriangleFanNoNormal& ZxTriangleFanNoNormal::operator=(const ZxTriangleFanNoNormal& source)
{
  points = source.points;
  second = source.second;
  return *this;
}

ZxTriangleFanNoNormal::~ZxTriangleFanNoNormal() = default;

// The base is default-constructed, not copied: the new face takes the lists, the three words and
// the handle, but not the source's tag.
ZxPolyFace::ZxPolyFace(const ZxPolyFace& source)
  : ZxTriangleBasedEntity(), lists(source.lists), words{source.words[0], source.words[1], source.words[2]},
    handle(source.handle)
{
}

// Matches the copy constructor in what it takes over; the target keeps its own tag.
ZxPolyFace& ZxPolyFace::operator=(const ZxPolyFace& source)
{
  lists = source.lists;
  for (int i = 0; i < 3; ++i)
    words[i] = source.words[i];
  handle = source.handle;
  return *this;
}

ZxPolyFace::~ZxPolyFace() = default;

// The tag is left out here too, so code that needs it on the copy has to call SetTag.
ZxPolyFaceNoNormal::ZxPolyFaceNoNormal(const ZxPolyFaceNoNormal& source)
  : ZxTriangleBasedEntity(), lists(source.lists), words{source.words[0], source.words[1], source.words[2]},
    handle(source.handle)
{
}

ZxPolyFaceNoNormal& ZxPolyFaceNoNormal::operator=(const ZxPolyFaceNoNormal& source)
{
  lists = source.lists;
  for (int i = 0; i < 3; ++i)
    words[i] = source.words[i];
  handle = source.handle;
  return *this;
}

ZxPolyFaceNoNormal::~ZxPolyFaceNoNormal() = default;
