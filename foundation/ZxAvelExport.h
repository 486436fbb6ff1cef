#pragma once
// Symbol visibility of the analysis library: it builds with hidden visibility, and every class and
// function of its interface carries ZX_AVEL_API.
#define ZX_AVEL_API __attribute__((visibility("default")))
