// The interference module's progress, interrupt and peek call-backs, through a recording block.
// Each test runs in its own process, so the module state starts at its defaults in every test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collision/ZxCollisionProgress.h"

namespace
{
// What the host's call-backs saw, in call order: "begin 12", "step 0", "end", "peek", ...
std::vector<std::string> g_calls;
int g_interrupt = 0;

void RecordBegin(int steps)
{
  g_calls.push_back("begin " + std::to_string(steps));
}
void RecordStep(int step)
{
  g_calls.push_back("step " + std::to_string(step));
}
void RecordEnd()
{
  g_calls.push_back("end");
}
void RecordPhase(int phase)
{
  g_calls.push_back("phase " + std::to_string(phase));
}
void RecordPeek()
{
  g_calls.push_back("peek");
}
// A peek call-back that raises the interrupt, as a host's cancel button would.
void PeekAndInterrupt()
{
  g_calls.push_back("peek");
  g_interrupt = 1;
}

S_io_and_progress RecordingBlock()
{
  S_io_and_progress block = ZxMakeDefaultIoAndProgress();
  block.ProgressPhase = &RecordPhase;
  block.ProgressBegin = &RecordBegin;
  block.ProgressStep = &RecordStep;
  block.ProgressEnd = &RecordEnd;
  block.InterruptFlag = &g_interrupt;
  return block;
}

class ZxCollisionProgress : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_calls.clear();
    g_interrupt = 0;
  }
};
} // namespace

TEST_F(ZxCollisionProgress, BeforeInstallationNothingIsReportedAndNothingInterrupts)
{
  CollisionProgressBegin(3);
  CollisionProgressStep();
  CollisionProgressEnd();
  EXPECT_FALSE(IsCollisionInterrupted());
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ZxCollisionProgress, ReportsBeginStepsFromZeroAndEnd)
{
  ASSERT_EQ(CollisionSetIoAndProgress(RecordingBlock(), &RecordPeek), 0);
  CollisionProgressBegin(3);
  CollisionResetProgressStep();
  CollisionProgressStep();
  CollisionProgressStep();
  CollisionProgressStep();
  CollisionProgressEnd();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"begin 3", "step 0", "step 1", "step 2", "end"}));

  // A reset starts the count again at 0; without one it runs on.
  g_calls.clear();
  CollisionProgressStep();
  CollisionResetProgressStep();
  CollisionProgressStep();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"step 3", "step 0"}));
}

TEST_F(ZxCollisionProgress, PeekComesBeforeEveryReadOfTheInterruptFlag)
{
  CollisionSetIoAndProgress(RecordingBlock(), &RecordPeek);
  EXPECT_FALSE(IsCollisionInterrupted());
  g_interrupt = 5;
  EXPECT_TRUE(IsCollisionInterrupted());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"peek", "peek"}));
  // The flag is read, never written: it stays raised until the host clears it.
  EXPECT_EQ(g_interrupt, 5);
  EXPECT_TRUE(IsCollisionInterrupted());
  g_interrupt = 0;
  EXPECT_FALSE(IsCollisionInterrupted());

  // The peek call-back runs first, so an interrupt it raises is seen by the same read.
  CollisionSetPeekMessage(&PeekAndInterrupt);
  EXPECT_TRUE(IsCollisionInterrupted());
}

TEST_F(ZxCollisionProgress, NullPeekFunctionsAreReplacedByEmptyOnes)
{
  CollisionSetIoAndProgress(RecordingBlock(), &RecordPeek);
  EXPECT_EQ(CollisionSetPeekMessage(nullptr), 0);
  EXPECT_FALSE(IsCollisionInterrupted());
  g_interrupt = 1;
  EXPECT_TRUE(IsCollisionInterrupted());
  EXPECT_TRUE(g_calls.empty());

  g_interrupt = 0;
  EXPECT_EQ(CollisionSetIoAndProgress(RecordingBlock(), nullptr), 0);
  EXPECT_FALSE(IsCollisionInterrupted());
  g_interrupt = 1;
  EXPECT_TRUE(IsCollisionInterrupted());
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ZxCollisionProgress, NullEntriesOfTheHostBlockAreTakenAsEmptyFunctions)
{
  S_io_and_progress block{};  // every entry null, the interrupt pointer too
  ASSERT_EQ(CollisionSetIoAndProgress(block, nullptr), 0);
  CollisionProgressBegin(2);
  CollisionProgressStep();
  CollisionProgressEnd();
  EXPECT_FALSE(IsCollisionInterrupted());

  // Only the null entries are replaced: the others are the host's.
  block.ProgressStep = &RecordStep;
  block.InterruptFlag = &g_interrupt;
  CollisionSetIoAndProgress(block, nullptr);
  CollisionProgressBegin(2);
  CollisionResetProgressStep();
  CollisionProgressStep();
  CollisionProgressEnd();
  g_interrupt = 1;
  EXPECT_TRUE(IsCollisionInterrupted());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"step 0"}));
}

TEST_F(ZxCollisionProgress, ANewBlockReplacesTheOldOneWhole)
{
  CollisionSetIoAndProgress(RecordingBlock(), &RecordPeek);
  g_interrupt = 1;
  CollisionSetIoAndProgress(ZxMakeDefaultIoAndProgress(), nullptr);
  CollisionProgressBegin(1);
  EXPECT_FALSE(IsCollisionInterrupted());  // the default flag, not the host's
  EXPECT_TRUE(g_calls.empty());
}
