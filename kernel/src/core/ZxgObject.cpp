/*
 * Attaches data objects to an object in a singly linked list, each filed under an integer kind
 * that occurs at most once. Setting a kind replaces, appends or removes its entry, and a lookup
 * walks the list from the head. The list owns its entries: copying builds new entries that refer
 * to the same data objects, and the destructor deletes them.
 */
#include <zx/base/ZxgObject.h>

struct ZxgAdditionalDataEntry
{
  int kind = 0;
  ZxPtr<ZxgCountedObject> data;
  ZxgAdditionalDataEntry* next = nullptr;
};

ZxgObjectWithAdditionalData::ZxgObjectWithAdditionalData(const ZxgObjectWithAdditionalData& source)
  : ZxgCountedObjectWithType(source)
{
  CopyAdditionalData(source);
}

ZxgObjectWithAdditionalData& ZxgObjectWithAdditionalData::operator=(const ZxgObjectWithAdditionalData& source)
{
  // Without this test a self-assignment would clear the list it is about to copy.
  if (this != &source)
  {
    ClearAdditionalData();
    CopyAdditionalData(source);
  }
  return *this;
}

ZxgObjectWithAdditionalData::~ZxgObjectWithAdditionalData()
{
  ClearAdditionalData();
}

int ZxgObjectWithAdditionalData::SetAdditionalData(int kind, ZxgCountedObject* data)
{
  // Walking the links rather than the entries lets the head and a middle entry be changed alike.
  // With kinds 1, 2, 3, removing 2 stops at the next field of entry 1 and points it to entry 3.
  ZxgAdditionalDataEntry** link = &m_additionalData;
  while (*link != nullptr && (*link)->kind != kind)
    link = &(*link)->next;
  if (*link != nullptr)
  {
    if (data != nullptr)
    {
      (*link)->data = data;
    }
    else
    {
      ZxgAdditionalDataEntry* entry = *link;
      *link = entry->next;
      delete entry;
    }
    return 0;
  }
  // Null data for an absent kind changes nothing and still returns 0.
  if (data != nullptr)
    *link = new ZxgAdditionalDataEntry{kind, ZxPtr<ZxgCountedObject>(data), nullptr};
  return 0;
}

int ZxgObjectWithAdditionalData::GetAdditionalData(ZxPtr<ZxgCountedObject>& out, int kind) const
{
  for (const ZxgAdditionalDataEntry* entry = m_additionalData; entry != nullptr; entry = entry->next)
  {
    if (entry->kind == kind)
    {
      out = entry->data;
      return 0;
    }
  }
  // On a miss out keeps its former value.
  return -1;
}

int ZxgObjectWithAdditionalData::GetAdditionalData(const ZxgObjectWithAdditionalData* entity,
                                                   ZxPtr<ZxgCountedObject>& out, int kind)
{
  if (entity == nullptr)
    return -1;
  return entity->GetAdditionalData(out, kind);
}

void ZxgObjectWithAdditionalData::ClearAdditionalData()
{
  while (m_additionalData != nullptr)
  {
    ZxgAdditionalDataEntry* entry = m_additionalData;
    // The head moves on first, because next is gone once the entry is deleted.
    m_additionalData = entry->next;
    delete entry;
  }
}

void ZxgObjectWithAdditionalData::CopyAdditionalData(const ZxgObjectWithAdditionalData& source)
{
  // Overwrites the head pointer, so the list must be empty on entry; operator= clears it for that
  // reason. Appending at the tail keeps the order of the source.
  ZxgAdditionalDataEntry** tail = &m_additionalData;
  for (const ZxgAdditionalDataEntry* entry = source.m_additionalData; entry != nullptr; entry = entry->next)
  {
    *tail = new ZxgAdditionalDataEntry{entry->kind, entry->data, nullptr};
    tail = &(*tail)->next;
  }
}
