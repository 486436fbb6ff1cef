/*
 * Checks a string whose copies share one counted text block. Assignment from text makes a new
 * block, so other holders keep the old text. A block with a null text counts 1 and no block counts
 * 0, though both answer IsNull. Find is checked for first positions and for the cases answering
 * -1.
 */
#include <gtest/gtest.h>

#include <zx/string/ZxString.h>

#include <utility>

TEST(String, ConstructorsCopyTheTextOrKeepANullText)
{
  const ZxString wide(L"abc");
  EXPECT_STREQ(wide.GetText(), L"abc");
  EXPECT_EQ(wide.GetLength(), 3);
  EXPECT_EQ(wide.GetReferenceCount(), 1u);

  const ZxString narrow("r\xC3\xA9sum\xC3\xA9");
  EXPECT_STREQ(narrow.GetText(), L"r\u00e9sum\u00e9");
  // The byte E9 followed by t is not valid UTF-8, so each byte is read as one Latin-1 character,
  // while the pair C3 A9 above makes one character.
  const ZxString latin1("\xE9t\xE9");
  EXPECT_STREQ(latin1.GetText(), L"\u00e9t\u00e9");

  const ZxString nullWide(static_cast<const wchar_t*>(nullptr));
  const ZxString nullNarrow(static_cast<const char*>(nullptr));
  for (const ZxString* s : {&nullWide, &nullNarrow})
  {
    EXPECT_TRUE(s->IsNull());
    EXPECT_TRUE(s->IsEmpty());
    EXPECT_EQ(s->GetLength(), 0);
    EXPECT_EQ(s->GetReferenceCount(), 1u) << "a block with a null text";
  }
  const ZxString none;
  EXPECT_TRUE(none.IsNull());
  EXPECT_EQ(none.GetReferenceCount(), 0u);

  const ZxString empty(L"");
  EXPECT_FALSE(empty.IsNull());
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(String, CopiesShareOneBlockUntilTheLastRelease)
{
  ZxString a(L"shared");
  {
    ZxString b(a);
    ZxString c;
    c = b;
    EXPECT_EQ(a.GetText(), c.GetText());
    EXPECT_EQ(a.GetReferenceCount(), 3u);
    c = c;
    EXPECT_EQ(a.GetReferenceCount(), 3u);
    ZxString d(std::move(c));
    EXPECT_TRUE(c.IsNull());
    // The move hands c's reference to d, so the count does not change.
    EXPECT_EQ(a.GetReferenceCount(), 3u);
  }
  EXPECT_EQ(a.GetReferenceCount(), 1u);
  EXPECT_STREQ(a.GetText(), L"shared");
}

TEST(String, AssignmentFromTextMakesANewBlockAndSurvivesItsOwnText)
{
  ZxString a(L"first");
  ZxString keep(a);
  a = L"second";
  EXPECT_STREQ(a.GetText(), L"second");
  EXPECT_STREQ(keep.GetText(), L"first");
  EXPECT_EQ(keep.GetReferenceCount(), 1u);
  EXPECT_EQ(a.GetReferenceCount(), 1u);

  const wchar_t* own = a.GetText();
  // The source lies in the block being replaced, so its text has to be copied before that block is
  // released.
  a = own;
  EXPECT_STREQ(a.GetText(), L"second");
  EXPECT_NE(a.GetText(), own) << "the text lives in a new block";

  a = static_cast<const wchar_t*>(nullptr);
  EXPECT_TRUE(a.IsNull());
  EXPECT_EQ(a.GetReferenceCount(), 1u);
}

TEST(String, FindAnswersTheFirstIndexOrMinusOne)
{
  const ZxString abc(L"abcabc");
  EXPECT_EQ(abc.Find(L"b"), 1);
  EXPECT_EQ(abc.Find(L"ca"), 2);
  EXPECT_EQ(abc.Find(L"abcabc"), 0);
  EXPECT_EQ(abc.Find(L"x"), -1);
  EXPECT_EQ(abc.Find(L"abcabcd"), -1);
  EXPECT_EQ(abc.Find(nullptr), -1);
  EXPECT_EQ(abc.Find(L""), 0);
  EXPECT_EQ(ZxString(L"").Find(L"b"), -1);
  // An empty string answers -1 even for the empty text, which abc finds at 0.
  EXPECT_EQ(ZxString(L"").Find(L""), -1);
  EXPECT_EQ(ZxString(static_cast<const wchar_t*>(nullptr)).Find(L"b"), -1);
  EXPECT_EQ(ZxString().Find(L"b"), -1);
}
