#pragma once
// A report into a string: each test writes entities through a context on the fixture's stream and
// gets back the text of one entity; the writer slots go back to the kernel defaults afterwards.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <zx/writers/ZxPropertiesWriters.h>

#include "properties/ZxWriterDataProperties.h"

template <class Base = ::testing::Test>
class ZxReportFixture : public Base
{
protected:
  void TearDown() override
  {
    ResetPropertiesWriters();
    Base::TearDown();
  }
  std::wstring Write(const ZxStep& entity, ZxWriterDataProperties& context)
  {
    m_text.str(L"");
    EXPECT_EQ(ZxWriteEntityProperties(&entity, &context), 0);
    return m_text.str();
  }
  std::wostringstream m_text;
  ZxosStream m_stream{m_text};
};
