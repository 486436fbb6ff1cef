// The distance module's progress, interrupt and peek call-backs, through a recording block. Every
// test starts with an empty record; the module state is what the earlier tests of the process left
// (each test installs its own block, the first one none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distance/ZxDistanceProgress.h"

namespace
{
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
  g_calls.push_back("peek " + std::to_string(g_interrupt));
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

class ZxDistanceProgress : public testing::Test
{
protected:
  void SetUp() override
  {
    g_calls.clear();
    g_interrupt = 0;
  }
};
} // namespace

TEST_F(ZxDistanceProgress, WithoutInstallationNothingIsInterrupted)
{
  DistanceProgressBegin(3);
  DistanceProgressPhase(0);
  DistanceProgressStep();
  DistanceProgressEnd();
  EXPECT_FALSE(DistanceInterrupted());
}

TEST_F(ZxDistanceProgress, StepsCountFromZeroAfterEveryBegin)
{
  ASSERT_EQ(DistanceSetIoAndProgress(RecordingBlock(), &RecordPeek), 0);
  DistanceProgressBegin(6);
  DistanceProgressPhase(0);
  DistanceProgressStep();
  DistanceProgressStep();
  DistanceProgressStep();
  DistanceProgressEnd();
  DistanceProgressBegin(2);
  DistanceProgressStep();
  const std::vector<std::string> expected = {"begin 6", "phase 0", "step 0", "step 1", "step 2",
                                             "end",     "begin 2", "step 0"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(ZxDistanceProgress, PeekRunsBeforeEveryInterruptRead)
{
  ASSERT_EQ(DistanceSetIoAndProgress(RecordingBlock(), &RecordPeek), 0);
  EXPECT_FALSE(DistanceInterrupted());
  g_interrupt = 1;
  EXPECT_TRUE(DistanceInterrupted());
  const std::vector<std::string> expected = {"peek 0", "peek 1"};
  EXPECT_EQ(g_calls, expected);
  // A second installation replaces the first whole: the null peek becomes the empty function.
  S_io_and_progress block = RecordingBlock();
  ASSERT_EQ(DistanceSetIoAndProgress(block, nullptr), 0);
  EXPECT_TRUE(DistanceInterrupted());
  EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(ZxDistanceProgress, NullEntriesOfTheHostBlockAreNeverCalled)
{
  S_io_and_progress block{};
  block.ProgressStep = &RecordStep;
  ASSERT_EQ(DistanceSetIoAndProgress(block, nullptr), 0);
  DistanceProgressBegin(4);
  DistanceProgressPhase(0);
  DistanceProgressStep();
  DistanceProgressEnd();
  EXPECT_FALSE(DistanceInterrupted());
  EXPECT_EQ(g_calls, std::vector<std::string>{"step 0"});
}
