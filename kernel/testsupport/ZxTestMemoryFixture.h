#pragma once
// A GoogleTest fixture that fails a test leaving counted objects or raw blocks behind (for test
// executables only).
#include <gtest/gtest.h>

#include "ZxTestMemory.h"

class ZxTestMemoryFixture : public ::testing::Test
{
protected:
  void TearDown() override
  {
    EXPECT_EQ(m_memory.ObjectsLeft(), 0);
    EXPECT_EQ(m_memory.BlocksLeft(), 0);
  }

private:
  ZxTestMemoryBalance m_memory;
};
