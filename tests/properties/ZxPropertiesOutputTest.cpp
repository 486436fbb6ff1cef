// The report's number convention: the stream's width and precision, no overflow of the number
// buffer, the width reset after each number.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "properties/ZxPropertiesOutput.h"

TEST(ZxPropertiesOutput, NumbersFollowTheStreamsWidthAndPrecisionAndNeverOverflow)
{
  struct Case
  {
    int width;
    int precision;
    double value;
    std::wstring expected;
  } cases[] = {
      {0, 6, 1.5, L"1.500000"},
      {0, 3, 2.0, L"2.000"},
      {14, 6, -0.25, L"     -0.250000"},
      {0, 0, 2.5, L"2"},
  };
  for (const Case& c : cases)
  {
    std::wostringstream text;
    ZxosStream stream(text);
    text.width(c.width);
    text.precision(c.precision);
    EXPECT_EQ(WriteDouble(&stream, c.value), &stream);
    EXPECT_EQ(text.str(), c.expected);
    EXPECT_EQ(text.width(), 0);
  }

  // 1e300 at width 200 is written whole (over 300 digits), and so is a width beyond the buffer.
  std::wostringstream text;
  ZxosStream stream(text);
  text.width(200);
  WriteDouble(&stream, 1e300);
  const std::wstring written = text.str();
  ASSERT_EQ(written.size(), 301u + 7u);  // 1 and 300 zeros, the point, six decimals
  EXPECT_EQ(written.substr(0, 4), L"1000");
  EXPECT_EQ(written.substr(written.size() - 7), L".000000");
  EXPECT_EQ(text.width(), 0);

  std::wostringstream wide;
  ZxosStream wideStream(wide);
  wide.width(100);
  wide.precision(2);
  WriteDouble(&wideStream, 3.0);
  EXPECT_EQ(wide.str(), std::wstring(96, L' ') + L"3.00");
}
