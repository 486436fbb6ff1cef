#pragma once
// The pointer hash map lives with the kernel's containers.
#include <zx/containers/ZxMapPtrToPtr.h>
