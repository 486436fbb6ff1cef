/*
 * Adds and drops references on counted objects, doing nothing for a null pointer.
 */
#include <zx/base/ZxKernelObject.h>

void ZxKernelObject::Delete(ZxKernelObject* object)
{
  if (object != nullptr)
    object->RemoveReference();
}

ZxKernelObject* ZxKernelObject::HandOut(ZxKernelObject* object)
{
  if (object != nullptr)
    object->AddReference();
  return object;
}
