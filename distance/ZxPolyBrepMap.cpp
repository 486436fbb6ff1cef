/*
 * Drops the map's counted references to its kernel objects on destruction.
 */
#include "distance/ZxPolyBrepMap.h"

ZxPolyBrepMap::~ZxPolyBrepMap()
{
  kernelObjects.RemoveAll();
}
