#pragma once
// Symbol visibility of the kernel layer. The libraries build with hidden visibility; every class
// and function that crosses a library boundary carries ZX_KERNEL_API.
#define ZX_KERNEL_API __attribute__((visibility("default")))
#define ZX_KERNEL_LOCAL __attribute__((visibility("hidden")))
