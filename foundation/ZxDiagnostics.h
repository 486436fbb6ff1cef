#pragma once
// The default diagnostics printers: the default entries of every module's S_io_and_progress
// block (foundation/ZxIoAndProgress.h). Formats are wide printf formats of this runtime (a wide
// string argument is "%ls"). Errors, warnings and formatted output go to the standard output,
// traces to the trace stream (none unless a test sets one); text is written as UTF-8.
#include <cstdio>

#include "foundation/ZxAvelExport.h"

// The plain trace. Answers the formatting result: the number of characters, negative when the
// text was cut to 1023 characters.
ZX_AVEL_API int DefaultIoPrintMessage(const wchar_t* format, ...);
// The trace preceded by three spaces per indentation level (none at level 0 or below).
ZX_AVEL_API int DefaultIoPrintIndented(const wchar_t* format, ...);
// Error and warning reports: each raises its own counter, then writes a numbered heading (taken
// from the catalog "GENERAL", checked before use as a format) and the formatted text. context may
// be null. Answer 0.
ZX_AVEL_API int DefaultIoPrintError(const wchar_t* context, const wchar_t* format, ...);
ZX_AVEL_API int DefaultIoPrintWarning(const wchar_t* context, const wchar_t* format, ...);
// Formatted output on the standard output. Answers 0.
ZX_AVEL_API int DefaultIoPrintf(const wchar_t* format, ...);
// A trace that prints nothing. Answers 0.
ZX_AVEL_API int DebugTrace(const wchar_t* format, ...);
// Adds delta (which may be negative) to the indentation level, without bounds.
ZX_AVEL_API void DefaultIoChangeIndent(int delta);
// Does nothing: the default peek function and the default of the entries without arguments.
ZX_AVEL_API void DefaultIoEmpty();
// Does nothing: the default of the phase, progress-begin and progress-step entries, which take
// one int (calling DefaultIoEmpty through those entries' type would not be valid C++).
ZX_AVEL_API void DefaultIoEmptyValue(int value);
// The same empty function under the name the minimum-distance module gives it (entries 9 to 13
// of its block and its peek function): &DefaultIoDoNothing == &DefaultIoEmpty.
inline constexpr void (&DefaultIoDoNothing)() = DefaultIoEmpty;
// The echo flag: when on, traces, errors and warnings are also written to the standard output.
ZX_AVEL_API bool IsConsoleEchoOn();

// The int that entry 14 of every default block points to; 0, never written by the library.
extern ZX_AVEL_API int g_zxDefaultInterruptFlag;

// Test access: the trace stream (null: none) and the echo flag, which nothing in the library
// changes; and a reset of the counters and the indentation level to 0.
ZX_AVEL_API void ZxDiagnosticsSetOutputForTesting(std::FILE* traceStream, bool echo);
ZX_AVEL_API void ZxDiagnosticsResetForTesting();
