#include "ZxOccGuard.h"

#include <Standard_Version.hxx>

#include <zx/base/ZxExport.h>

// Version of the modelling kernel the exact backend was built on, as "major.minor.maintenance".
extern "C" ZX_KERNEL_API const char* ZxOccBackendVersion()
{
  return OCC_VERSION_COMPLETE;
}
