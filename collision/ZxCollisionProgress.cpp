#include "collision/ZxCollisionProgress.h"

namespace
{
int EmptyContextPrint(const wchar_t*, const wchar_t*, ...)
{
  return 0;
}

constinit S_io_and_progress g_collisionIo = ZxMakeDefaultIoAndProgress();
constinit ZxPeekMessageFunc g_collisionPeek = &DefaultIoEmpty;
constinit std::uint32_t g_collisionStep = 0;

template <class F>
void ReplaceNull(F& entry, F empty)
{
  if (entry == nullptr)
    entry = empty;
}
} // namespace

int CollisionSetIoAndProgress(const S_io_and_progress& block, ZxPeekMessageFunc peek)
{
  S_io_and_progress copy = block;
  // A host's block may leave entries it does not care about null; calling one would crash.
  ReplaceNull(copy.PrintMessage, &DebugTrace);
  ReplaceNull(copy.PrintError, &EmptyContextPrint);
  ReplaceNull(copy.PrintWarning, &EmptyContextPrint);
  ReplaceNull(copy.PrintTrace, &DebugTrace);
  ReplaceNull(copy.PrintConsole, &DebugTrace);
  ReplaceNull(copy.PrintMessageAlt, &DebugTrace);
  ReplaceNull(copy.PrintIndented, &DebugTrace);
  ReplaceNull(copy.ChangeIndent, &DefaultIoEmptyValue);
  ReplaceNull(copy.ProgressPhase, &DefaultIoEmptyValue);
  ReplaceNull(copy.ProgressBegin, &DefaultIoEmptyValue);
  ReplaceNull(copy.ProgressStep, &DefaultIoEmptyValue);
  ReplaceNull(copy.ProgressEnd, &DefaultIoEmpty);
  ReplaceNull(copy.Reserved, &DefaultIoEmpty);
  ReplaceNull(copy.InterruptFlag, &g_zxDefaultInterruptFlag);
  // Stored only after the null entries are filled. The interrupt pointer itself is copied, so the
  // host's int must outlive its use here.
  g_collisionIo = copy;
  return CollisionSetPeekMessage(peek);
}

int CollisionSetPeekMessage(ZxPeekMessageFunc peek)
{
  g_collisionPeek = peek != nullptr ? peek : &DefaultIoEmpty;
  return 0;
}

void CollisionProgressBegin(int steps)
{
  g_collisionIo.ProgressBegin(steps);
}

void CollisionProgressStep()
{
  g_collisionIo.ProgressStep(int(g_collisionStep));
  ++g_collisionStep;
}

void CollisionResetProgressStep()
{
  g_collisionStep = 0;
}

void CollisionProgressEnd()
{
  g_collisionIo.ProgressEnd();
}

bool IsCollisionInterrupted()
{
  // Peeking comes first, so that an interrupt raised while the host handles its messages is seen
  // by this same call.
  g_collisionPeek();
  return *g_collisionIo.InterruptFlag != 0;
}
