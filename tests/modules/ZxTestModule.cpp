// A tiny shared module that the platform tests load at run time by name.
extern "C" __attribute__((visibility("default"))) int ZxTestModuleAnswer(int value) { return value * 2 + 1; }
