#pragma once
// The diagnostics, progress and interrupt block that the host installs once per analysis module
// (interference, minimum distance, planar section). Each module keeps its own copy, initialised
// with ZxMakeDefaultIoAndProgress() and replaced whole by the host's block.
#include "foundation/ZxAvelExport.h"
#include "foundation/ZxDiagnostics.h"

// Entries 1, 5, 6 and 7: a wide printf-style format and its values.
using ZxIoPrintFunc = int (*)(const wchar_t* format, ...);
// Entries 2 and 3: a wide context string (or null), then a wide printf-style format and its values.
using ZxIoPrintContextFunc = int (*)(const wchar_t* context, const wchar_t* format, ...);
// Entry 8: a change of the indentation level.
using ZxIoChangeIndentFunc = void (*)(int delta);
// Entries 9, 10 and 11: the phase, the number of steps, the running step number.
using ZxIoProgressFunc = void (*)(int value);
// Entries 12 and 13.
using ZxIoProgressEndFunc = void (*)();

// The window-message call-back, called right before every read of the interrupt flag.
using ZxPeekMessageFunc = void (*)();

struct S_io_and_progress
{
  ZxIoPrintFunc PrintMessage;         // 1
  ZxIoPrintContextFunc PrintError;    // 2
  ZxIoPrintContextFunc PrintWarning;  // 3
  ZxIoPrintFunc PrintTrace;           // 4
  ZxIoPrintFunc PrintConsole;         // 5
  ZxIoPrintFunc PrintMessageAlt;      // 6
  ZxIoPrintFunc PrintIndented;        // 7
  ZxIoChangeIndentFunc ChangeIndent;  // 8
  ZxIoProgressFunc ProgressPhase;     // 9
  ZxIoProgressFunc ProgressBegin;     // 10
  ZxIoProgressFunc ProgressStep;      // 11
  ZxIoProgressEndFunc ProgressEnd;    // 12
  ZxIoProgressEndFunc Reserved;       // 13, never called
  int* InterruptFlag;                 // 14, non-zero asks the analysis to stop
};
static_assert(sizeof(S_io_and_progress) == 14 * sizeof(void*), "fourteen pointer-sized entries");

// The default block: the diagnostics printers, empty functions for the phase and progress entries
// (each with the signature of its entry) and the shared interrupt flag that is never raised.
// A constant expression, so a module's copy can be a constant-initialised global:
//   constinit S_io_and_progress g_block = ZxMakeDefaultIoAndProgress();
constexpr S_io_and_progress ZxMakeDefaultIoAndProgress()
{
  return S_io_and_progress{&DefaultIoPrintMessage,
                           &DefaultIoPrintError,
                           &DefaultIoPrintWarning,
                           &DebugTrace,
                           &DefaultIoPrintf,
                           &DefaultIoPrintMessage,
                           &DefaultIoPrintIndented,
                           &DefaultIoChangeIndent,
                           &DefaultIoEmptyValue,
                           &DefaultIoEmptyValue,
                           &DefaultIoEmptyValue,
                           &DefaultIoEmpty,
                           &DefaultIoEmpty,
                           &g_zxDefaultInterruptFlag};
}
