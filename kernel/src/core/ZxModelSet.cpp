// Geometric sets.
#include <zx/model/ZxSet.h>

ZxSet::~ZxSet() = default;

// Answers -1 for null and for the set itself, which would contain itself.
int ZxSet::Add(const ZxPtr<ZxRepresentationItem>& item)
{
  if (item.IsNull() || item.Get() == this)
    return -1;
  return int(m_entities.Add(item));
}
