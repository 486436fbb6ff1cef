#pragma once
// Every entry of the OpenCASCADE backend runs its body through ZxOccGuarded: a Standard_Failure
// (or any other exception of the modelling kernel) becomes the status -1, so that nothing the
// backend uses reaches the library. ZxStrongAssertFailed is the one exception let through.
#include <exception>
#include <new>

#include <Standard_Failure.hxx>

#include <zx/base/ZxStrongAssertFailed.h>

namespace zx::occ
{
template <class Body>
int ZxOccGuarded(Body&& body) noexcept(false)
{
  try
  {
    return body();
  }
  catch (const ZxStrongAssertFailed&)
  {
    throw;
  }
  catch (const Standard_Failure&)
  {
    return -1;
  }
  catch (const std::bad_alloc&)
  {
    return -1;
  }
  catch (const std::exception&)
  {
    return -1;
  }
}
} // namespace zx::occ
