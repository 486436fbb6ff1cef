#pragma once

// Status codes of every computation: 0 for success, -1 for a failure of any kind. Subsystems
// that answer other codes list them beside their entry points.
enum enum_ZxStatus : int
{
  ZxStatus_Success = 0,
  ZxStatus_Failure = -1,
};
