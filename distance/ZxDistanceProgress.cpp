/*
 * Holds the module's copy of the host's call-backs and passes progress and interrupt requests on
 * to them. The block starts as the default one and is completed before it is installed, so the
 * reporting functions call its entries without null tests. They share one step counter, which a
 * begin resets.
 */
#include "distance/ZxDistanceProgress.h"

namespace
{
// constinit guarantees that these are set before any dynamic initialisation runs, so the
// call-backs work even from the constructor of another global.
constinit S_io_and_progress g_distanceIo = ZxMakeDefaultIoAndProgress();
constinit ZxPeekMessageFunc g_distancePeek = &DefaultIoEmpty;
constinit std::uint32_t g_distanceStep = 0;

template <class F>
void ReplaceNull(F& entry, F fallback)
{
  if (entry == nullptr)
    entry = fallback;
}
} // namespace

int DistanceSetIoAndProgress(const S_io_and_progress& block, ZxPeekMessageFunc peek)
{
  S_io_and_progress copy = block;
  // A host's block may leave entries it does not care about null; calling one would crash.
  const S_io_and_progress defaults = ZxMakeDefaultIoAndProgress();
  ReplaceNull(copy.PrintMessage, defaults.PrintMessage);
  ReplaceNull(copy.PrintError, defaults.PrintError);
  ReplaceNull(copy.PrintWarning, defaults.PrintWarning);
  ReplaceNull(copy.PrintTrace, defaults.PrintTrace);
  ReplaceNull(copy.PrintConsole, defaults.PrintConsole);
  ReplaceNull(copy.PrintMessageAlt, defaults.PrintMessageAlt);
  ReplaceNull(copy.PrintIndented, defaults.PrintIndented);
  ReplaceNull(copy.ChangeIndent, defaults.ChangeIndent);
  ReplaceNull(copy.ProgressPhase, defaults.ProgressPhase);
  ReplaceNull(copy.ProgressBegin, defaults.ProgressBegin);
  ReplaceNull(copy.ProgressStep, defaults.ProgressStep);
  ReplaceNull(copy.ProgressEnd, defaults.ProgressEnd);
  ReplaceNull(copy.Reserved, defaults.Reserved);
  ReplaceNull(copy.InterruptFlag, defaults.InterruptFlag);
  // The block is copied by value but the interrupt flag is still reached through its pointer, so
  // the host must keep that int alive while the block is installed.
  g_distanceIo = copy;
  g_distancePeek = peek != nullptr ? peek : &DefaultIoEmpty;
  return 0;
}

void DistanceProgressBegin(int steps)
{
  g_distanceStep = 0;
  g_distanceIo.ProgressBegin(steps);
}

void DistanceProgressPhase(int phase)
{
  g_distanceIo.ProgressPhase(phase);
}

void DistanceProgressStep()
{
  const std::uint32_t step = g_distanceStep++;
  g_distanceIo.ProgressStep(int(step));
}

void DistanceProgressEnd()
{
  g_distanceIo.ProgressEnd();
}

bool DistanceInterrupted()
{
  // The peek runs before the flag is read, so an interrupt raised during the peek is seen by this
  // same call.
  g_distancePeek();
  return *g_distanceIo.InterruptFlag != 0;
}
