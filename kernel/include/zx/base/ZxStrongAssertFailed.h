#pragma once
#include <zx/base/ZxExport.h>

// The kernel's assertion exception: thrown by value on a bad index, a null counted handle or an
// oversized array. Programming errors are reported this way, never as status codes; the library
// never catches it, so it reaches the host.
class ZX_KERNEL_API ZxStrongAssertFailed {};

// Throws ZxStrongAssertFailed when the condition does not hold.
inline void ZxStrongAssert(bool condition)
{
  if (!condition)
    throw ZxStrongAssertFailed();
}
