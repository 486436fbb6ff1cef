/*
 * Tests GetMessageText, which turns a "CATALOG:number" key into a text from a message file or,
 * while one is loaded, from a resource library, and otherwise hands back the caller's default. The
 * fixture builds a temporary folder, sets VORNMSGS and VORNLNG to match and records what the
 * message sink receives. Catalog tests write encoded files and look keys up; library tests load,
 * replace and unload shared objects and check what remains in the process. A catalog's first
 * lookup can decide its later answers, so the order of setenv, WriteCatalog and lookup matters.
 */
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <algorithm>
#include <dlfcn.h>
#include <sys/stat.h>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <zx/platform/ZxPlatform.h>
#include <zx/string/ZxString.h>

#include "ZxMessageFileWriter.h"
#include "foundation/ZxMessageCatalog.h"

namespace
{
struct Shown
{
  std::wstring caption;
  std::wstring text;
};

// The sink is a plain function with no room for a fixture pointer, so it reaches the running test
// through this global. While it is null, messages are dropped.
std::vector<Shown>* g_shown = nullptr;

void CaptureMessage(const wchar_t* caption, const wchar_t* text)
{
  // Null arguments become empty strings, because a std::wstring must not be built from a null
  // pointer.
  if (g_shown != nullptr)
    g_shown->push_back({caption != nullptr ? caption : L"", text != nullptr ? text : L""});
}

std::wstring Wide(const std::string& text)
{
  return ZxNarrowToWide(text.c_str());
}

// A fresh message folder named by VORNMSGS, language "en", and a captured message sink. Each test
// runs in its own process, so the catalog starts empty.
class MessageCatalogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ZxMessageCatalogResetForTesting();
    char pattern[] = "/tmp/zxcatalogXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    // The message folder sits one level below the root, so a test can place files beside it that a
    // lookup must not reach.
    m_folder = m_root + "/msgs";
    ASSERT_EQ(mkdir(m_folder.c_str(), 0700), 0);
    setenv("VORNMSGS", m_folder.c_str(), 1);
    setenv("VORNLNG", "en", 1);
    // The list is set before the sink is installed and cleared after the old sink is back, so no
    // message of the test is lost.
    g_shown = &m_shown;
    m_previousSink = ZxPlatformSetMessageSink(&CaptureMessage);
  }
  void TearDown() override
  {
    ZxMessageCatalogResetForTesting();
    ZxPlatformSetMessageSink(m_previousSink);
    g_shown = nullptr;
    // Files go first, then the inner folder, then the root, as rmdir fails on a folder that still
    // has content.
    for (const std::string& path : m_files)
      std::remove(path.c_str());
    rmdir(m_folder.c_str());
    rmdir(m_root.c_str());
    unsetenv("VORNMSGS");
    unsetenv("VORNLNG");
  }

  void WriteCatalog(const std::string& catalog, const std::wstring& text,
                    const std::string& language = "en")
  {
    // Catalog and language are encoded into the file as well as into its name; a file encoded for
    // another language than the one asked for is refused.
    WriteRaw(m_folder + "/" + catalog + "." + language,
             zxtest::EncodeMessageFile(catalog, language, text));
  }
  void WriteRaw(const std::string& path, const std::vector<unsigned char>& bytes)
  {
    zxtest::WriteFile(path, bytes);
    // Paths are kept for TearDown. A file written twice is listed twice, and the second removal
    // finds nothing.
    m_files.push_back(path);
  }

  std::string m_root;
  std::string m_folder;
  std::vector<std::string> m_files;
  std::vector<Shown> m_shown;
  ZxPlatformMessageSink m_previousSink = nullptr;
};

// A named array has one address, so EXPECT_EQ on the pointers proves that the caller's own default
// comes back and not a copy of the text.
const wchar_t kDefault[] = L"default";
} // namespace

TEST_F(MessageCatalogTest, TextsFromAMessageFile)
{
  WriteCatalog("GENERAL", L"# headings\n1:Eins\n17:Fehler %d : [%s]\n");
  WriteCatalog("STEP", L"538:L\u00e4nge\n");
  EXPECT_STREQ(GetMessageText(L"GENERAL:1", kDefault), L"Eins");
  EXPECT_STREQ(GetMessageText(L"GENERAL:17", kDefault), L"Fehler %d : [%s]");
  EXPECT_STREQ(GetMessageText(L"STEP:538", kDefault), L"L\u00e4nge");
  EXPECT_EQ(GetMessageText(L"STEP:539", kDefault), kDefault);
  // A null default is allowed and comes back as null.
  EXPECT_EQ(GetMessageText(L"STEP:539", nullptr), nullptr);
  // Catalog names are compared exactly.
  EXPECT_EQ(GetMessageText(L"general:1", kDefault), kDefault);
}

TEST_F(MessageCatalogTest, KeyForms)
{
  // Numbers are matched as text, not by value: 17 and 017 are two entries.
  WriteCatalog("GENERAL", L"17:seventeen\n017:zero seventeen\n");
  struct Case
  {
    const wchar_t* key;
    const wchar_t* expected; // null: the default
  };
  // The key is split at colons; runs of colons count as one and leading ones are skipped. The
  // first part names the catalog, the second the entry, and further parts are ignored. Without a
  // second part the default is returned.
  const Case cases[] = {
    {L"GENERAL:17", L"seventeen"},
    {L"GENERAL:017", L"zero seventeen"},
    {L":GENERAL:17", L"seventeen"},
    {L"GENERAL::17", L"seventeen"},
    {L"GENERAL:17:more", L"seventeen"},
    {L"GENERAL", nullptr},
    {L"GENERAL:", nullptr},
    {L"GENERAL:::", nullptr},
    {L"", nullptr},
    {L":", nullptr},
  };
  for (const Case& c : cases)
  {
    const wchar_t* answer = GetMessageText(c.key, kDefault);
    if (c.expected == nullptr)
      EXPECT_EQ(answer, kDefault) << testing::PrintToString(std::wstring(c.key));
    else
      EXPECT_STREQ(answer, c.expected) << testing::PrintToString(std::wstring(c.key));
  }
  EXPECT_EQ(GetMessageText(nullptr, kDefault), kDefault);
}

TEST_F(MessageCatalogTest, OverlongKeyIsNotLookedUp)
{
  const std::string catalog(200, 'C');
  const std::wstring longest(54, L'7'); // with the catalog and the colon: 255 characters
  const std::wstring tooLong(55, L'7');
  // The file holds both entries, so the refusal below comes from the key's length and not from a
  // missing text.
  WriteCatalog(catalog, longest + L":edge\n" + tooLong + L":long\n");
  EXPECT_STREQ(GetMessageText((Wide(catalog) + L":" + longest).c_str(), kDefault), L"edge");
  // 256 characters: refused, not cut (a cut key would find "edge").
  EXPECT_EQ(GetMessageText((Wide(catalog) + L":" + tooLong).c_str(), kDefault), kDefault);
}

TEST_F(MessageCatalogTest, RingOfTwentyAnswerBuffers)
{
  std::wstring text;
  for (int i = 1; i <= 21; ++i)
    text += std::to_wstring(i) + L":text " + std::to_wstring(i) + L"\n";
  WriteCatalog("RING", text);
  std::vector<const wchar_t*> answers;
  for (int i = 1; i <= 21; ++i)
    answers.push_back(GetMessageText((L"RING:" + std::to_wstring(i)).c_str(), kDefault));
  // Twenty lookups fill twenty buffers; the 21st reuses the first and overwrites "text 1". A
  // caller can rely on an answer through 19 further answered lookups and must copy it to keep it
  // longer.
  EXPECT_EQ(std::set<const wchar_t*>(answers.begin(), answers.begin() + 20).size(), 20u);
  EXPECT_EQ(answers[20], answers[0]);
  EXPECT_STREQ(answers[20], L"text 21");
  // The other nineteen texts are unchanged.
  for (int i = 1; i < 20; ++i)
    EXPECT_EQ(std::wstring(answers[static_cast<std::size_t>(i)]), L"text " + std::to_wstring(i + 1));
  // A lookup that answers the default does not use a buffer.
  EXPECT_EQ(GetMessageText(L"RING:99", kDefault), kDefault);
  // The miss took no buffer, so this answer lands in the second one, right after the buffer of the
  // 21st lookup.
  EXPECT_EQ(GetMessageText(L"RING:1", kDefault), answers[1]);
}

TEST_F(MessageCatalogTest, WithoutEnvironmentACatalogAnswersDefaultsForGood)
{
  unsetenv("VORNMSGS");
  WriteCatalog("GENERAL", L"17:found\n");
  // This first lookup, made without a folder, fixes the catalog as empty. The variable set
  // afterwards comes too late for it, although the file exists.
  EXPECT_EQ(GetMessageText(L"GENERAL:17", kDefault), kDefault);
  setenv("VORNMSGS", m_folder.c_str(), 1);
  EXPECT_EQ(GetMessageText(L"GENERAL:17", kDefault), kDefault);
  // Another catalog, first looked up now, reads its file.
  WriteCatalog("STEP", L"1:found\n");
  // The outcome is kept per catalog, so GENERAL's failure does not touch STEP.
  EXPECT_STREQ(GetMessageText(L"STEP:1", kDefault), L"found");

  // An empty variable counts as unset.
  setenv("VORNLNG", "", 1);
  WriteCatalog("OTHER", L"1:found\n");
  EXPECT_EQ(GetMessageText(L"OTHER:1", kDefault), kDefault);
  setenv("VORNLNG", "en", 1);
  // OTHER was settled by its first lookup, as GENERAL was above.
  EXPECT_EQ(GetMessageText(L"OTHER:1", kDefault), kDefault);
}

TEST_F(MessageCatalogTest, MissingFileIsRetriedButReportedOnce)
{
  testing::internal::CaptureStderr();
  EXPECT_EQ(GetMessageText(L"LATE:1", kDefault), kDefault);
  // The report belongs to the file, so neither the repeated key nor the second key adds another.
  // It goes to standard error and not to the message sink.
  EXPECT_EQ(GetMessageText(L"LATE:1", kDefault), kDefault);
  EXPECT_EQ(GetMessageText(L"LATE:2", kDefault), kDefault);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(report, "Unable to read message file " + m_folder + "/LATE.en.\n\n");
  // Unlike a lookup without a folder, a missing file does not settle the catalog, so the file is
  // picked up once it appears.
  WriteCatalog("LATE", L"1:now\n");
  EXPECT_STREQ(GetMessageText(L"LATE:1", kDefault), L"now");
  EXPECT_TRUE(m_shown.empty());
}

TEST_F(MessageCatalogTest, RefusedFileIsReadAgainLater)
{
  // A file written for another language is refused without a report, and read again at the next
  // lookup.
  WriteRaw(m_folder + "/GENERAL.en", zxtest::EncodeMessageFile("GENERAL", "fr", L"1:un\n"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(GetMessageText(L"GENERAL:1", kDefault), kDefault);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Overwrites the same path, now with the matching language.
  WriteCatalog("GENERAL", L"1:one\n");
  EXPECT_STREQ(GetMessageText(L"GENERAL:1", kDefault), L"one");
}

TEST_F(MessageCatalogTest, NamesThatWouldLeaveTheMessageFolderAreRefused)
{
  // Files outside the message folder that a key or the language must not reach.
  WriteRaw(m_root + "/outside.en", zxtest::EncodeMessageFile("../outside", "en", L"1:escaped\n"));
  WriteRaw(m_root + "/x.en", zxtest::EncodeMessageFile("msgs/../x", "en", L"1:escaped\n"));
  WriteRaw(m_folder + "/GENERAL.", zxtest::EncodeMessageFile("GENERAL", "./../x.en", L"1:escaped\n"));
  // A search for a missing file would be reported here, so the capture tells a refused name from a
  // failed read.
  testing::internal::CaptureStderr();
  // From the message folder this name leads to outside.en in the root, which exists and is encoded
  // under the same name. The default can therefore come only from refusing the name.
  EXPECT_EQ(GetMessageText(L"../outside:1", kDefault), kDefault);
  EXPECT_EQ(GetMessageText(L"msgs/../x:1", kDefault), kDefault);
  EXPECT_EQ(GetMessageText(L"a/b:1", kDefault), kDefault);
  setenv("VORNLNG", "./../x.en", 1);
  EXPECT_EQ(GetMessageText(L"GENERAL:1", kDefault), kDefault);
  setenv("VORNLNG", "en/..", 1);
  EXPECT_EQ(GetMessageText(L"GENERAL:1", kDefault), kDefault);
  // Nothing was even tried.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The refused catalog is not kept: a safe language later reads its file.
  setenv("VORNLNG", "en", 1);
  WriteCatalog("GENERAL", L"1:inside\n");
  EXPECT_STREQ(GetMessageText(L"GENERAL:1", kDefault), L"inside");
}

TEST_F(MessageCatalogTest, PathLongerThanTheLimitIsRefused)
{
  // A folder path that makes "<folder>/<catalog>.en" 1024 characters long, made of folder names
  // of at most 200 characters.
  const std::string catalog = "CAT";
  // Takes off the slash, the three letters of the catalog and ".en", which leaves 1017 characters
  // for the folder.
  const std::size_t target = 1024 - (1 + catalog.size() + 3);
  std::string folder = m_folder;
  std::vector<std::string> made;
  while (folder.size() < target)
  {
    const std::size_t room = target - folder.size() - 1;
    std::size_t add = std::min<std::size_t>(200, room);
    // A single character left over could not hold both a slash and a name. With room 201, a name
    // of 200 would leave 1, so 199 is taken and the last folder is named d.
    if (room - add == 1)
      --add;
    folder += "/" + std::string(add, 'd');
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    made.push_back(folder);
  }
  ASSERT_EQ(folder.size() + 1 + catalog.size() + 3, 1024u);
  const std::string path = folder + "/" + catalog + ".en";
  zxtest::WriteFile(path, zxtest::EncodeMessageFile(catalog, "en", L"1:deep\n"));
  setenv("VORNMSGS", folder.c_str(), 1);
  EXPECT_EQ(GetMessageText(L"CAT:1", kDefault), kDefault);
  // One character less is read.
  std::remove(path.c_str());
  // The catalog name is one letter shorter, which gives a path of 1023 characters in the same
  // folder.
  const std::string shorter = folder + "/CA.en";
  zxtest::WriteFile(shorter, zxtest::EncodeMessageFile("CA", "en", L"1:deep\n"));
  EXPECT_STREQ(GetMessageText(L"CA:1", kDefault), L"deep");
  std::remove(shorter.c_str());
  // The nested folders go from the deepest up. This test deletes its own files and folders,
  // because TearDown knows nothing of them and needs m_folder empty.
  for (auto it = made.rbegin(); it != made.rend(); ++it)
    rmdir(it->c_str());
}

TEST_F(MessageCatalogTest, TableHoldsAtMost256Catalogs)
{
  // Without a folder each lookup still takes a slot for its catalog, so the table fills up without
  // any files being written.
  unsetenv("VORNMSGS");
  for (int i = 0; i < ZX_MESSAGE_MAX_CATALOGS; ++i)
    GetMessageText((L"C" + std::to_wstring(i) + L":1").c_str(), kDefault);
  setenv("VORNMSGS", m_folder.c_str(), 1);
  WriteCatalog("LAST", L"1:found\n");
  // LAST.en exists and the folder is set again, so the default here means that no slot is left.
  EXPECT_EQ(GetMessageText(L"LAST:1", kDefault), kDefault);
  // Registering by hand meets the same limit and answers -1.
  EXPECT_EQ(RegisterMessageFile(L"LAST", nullptr, nullptr), -1);
  EXPECT_EQ(GetMessageText(L"LAST:1", kDefault), kDefault);
}

TEST_F(MessageCatalogTest, ResourceLibraryAnswersEveryLookup)
{
  // The file and the library hold different texts for STEP:538, so the answer shows which of them
  // was asked.
  WriteCatalog("STEP", L"538:from file\n");
  ASSERT_EQ(ZxAvelLoadMessageLibrary(ZxString(ZX_TEST_MESSAGE_LIBRARY)), 1);
  EXPECT_TRUE(m_shown.empty());
  EXPECT_STREQ(GetMessageText(L"STEP:538", kDefault), L"L\u00e4nge");
  EXPECT_EQ(GetMessageText(L"STEP:999", kDefault), kDefault);
  EXPECT_EQ(GetMessageText(L"STEP:999", nullptr), nullptr);
  // The procedure gets the key and the default text as given.
  EXPECT_STREQ(GetMessageText(L"TEST:ECHO", L"abc"), L"[abc]");
  // An answer without a terminator is cut to the buffer.
  EXPECT_EQ(std::wstring(GetMessageText(L"TEST:FULL", kDefault)),
            std::wstring(ZX_MESSAGE_ANSWER_SIZE - 1, L'x'));

  // After unloading, the message file answers again.
  EXPECT_EQ(ZxAvelUnloadMessageLibrary(), 0);
  EXPECT_STREQ(GetMessageText(L"STEP:538", kDefault), L"from file");
  // Unloading with nothing loaded answers 0 as well.
  EXPECT_EQ(ZxAvelUnloadMessageLibrary(), 0);
}

TEST_F(MessageCatalogTest, ResourceProcedureAdvancesTheRingEvenWithoutAnAnswer)
{
  ASSERT_EQ(ZxAvelLoadMessageLibrary(ZxString(ZX_TEST_MESSAGE_LIBRARY)), 1);
  const wchar_t* first = GetMessageText(L"STEP:538", kDefault);
  for (int i = 0; i < ZX_MESSAGE_ANSWER_COUNT - 2; ++i)
    EXPECT_EQ(GetMessageText(L"STEP:999", kDefault), kDefault);
  // The first answer took one buffer and the misses 18 more, so this one lies in the twentieth and
  // the next lookup is back at the first. With message files a miss takes no buffer.
  const wchar_t* twentieth = GetMessageText(L"STEP:538", kDefault);
  EXPECT_NE(twentieth, first);
  EXPECT_EQ(GetMessageText(L"STEP:538", kDefault), first);
}

TEST_F(MessageCatalogTest, LibraryWithoutProcedureKeepsMessageFiles)
{
  WriteCatalog("STEP", L"538:from file\n");
  const std::wstring name = Wide(ZX_TEST_MESSAGE_LIBRARY_NOPROC);
  // The load itself counts as successful and answers 1; the missing procedure is only shown as a
  // message.
  EXPECT_EQ(ZxAvelLoadMessageLibrary(ZxString(name.c_str())), 1);
  ASSERT_EQ(m_shown.size(), 1u);
  EXPECT_EQ(m_shown[0].caption, L"No message function in DLL " + name);
  EXPECT_NE(m_shown[0].text.find(L"VornOrGetTxt"), std::wstring::npos);
  EXPECT_STREQ(GetMessageText(L"STEP:538", kDefault), L"from file");
  // The library stays loaded until it is unloaded.
  void* probe = dlopen(ZX_TEST_MESSAGE_LIBRARY_NOPROC, RTLD_NOW | RTLD_NOLOAD);
  // RTLD_NOLOAD gives a handle only for a library already in the process, and that handle adds a
  // reference. It must be closed, or the unload below could not remove the library.
  ASSERT_NE(probe, nullptr);
  dlclose(probe);
  ZxAvelUnloadMessageLibrary();
  EXPECT_EQ(dlopen(ZX_TEST_MESSAGE_LIBRARY_NOPROC, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(MessageCatalogTest, LoadingReplacesTheLibraryAndAFailedLoadLeavesNone)
{
  ASSERT_EQ(ZxAvelLoadMessageLibrary(ZxString(ZX_TEST_MESSAGE_LIBRARY)), 1);
  EXPECT_EQ(ZxAvelLoadMessageLibrary(ZxString(ZX_TEST_MESSAGE_LIBRARY_NOPROC)), 1);
  // The first library was freed.
  EXPECT_EQ(dlopen(ZX_TEST_MESSAGE_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
  // The second library has no procedure, so its load left a message that must not count below.
  m_shown.clear();

  const std::wstring missing = Wide(m_folder) + L"/absent.so";
  // A failed load does not bring back the library before it: that one has been freed, and lookups
  // go on without a library.
  EXPECT_EQ(ZxAvelLoadMessageLibrary(ZxString(missing.c_str())), 0);
  ASSERT_EQ(m_shown.size(), 1u);
  EXPECT_EQ(m_shown[0].caption, L"Error in loading resource DLL " + missing);
  EXPECT_NE(m_shown[0].text.find(L"absent"), std::wstring::npos) << "the loader's own text";
  EXPECT_EQ(dlopen(ZX_TEST_MESSAGE_LIBRARY_NOPROC, RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_EQ(GetMessageText(L"STEP:538", kDefault), kDefault);
}

TEST_F(MessageCatalogTest, EmptyOrNullNameLoadsNothing)
{
  // dlopen of nothing would answer the program itself.
  EXPECT_EQ(ZxAvelLoadMessageLibrary(ZxString(L"")), 0);
  EXPECT_EQ(ZxAvelLoadMessageLibrary(ZxString()), 0);
  // Each of the two names is reported, and with no name to add the caption ends after its fixed
  // text.
  ASSERT_EQ(m_shown.size(), 2u);
  EXPECT_EQ(m_shown[1].caption, L"Error in loading resource DLL ");
}

TEST_F(MessageCatalogTest, LongLibraryNameIsCutInTheCaption)
{
  // The fixed text of 30 characters and the name of 3009 come to 3039, of which the caption keeps
  // the first 1023.
  const std::wstring name = L"/no/such/" + std::wstring(3000, L'n');
  EXPECT_EQ(ZxAvelLoadMessageLibrary(ZxString(name.c_str())), 0);
  ASSERT_EQ(m_shown.size(), 1u);
  EXPECT_EQ(m_shown[0].caption.size(), 1023u);
  // With position 0 rfind can match only at the start, so this tests how the caption begins.
  EXPECT_EQ(m_shown[0].caption.rfind(L"Error in loading resource DLL /no/such/nnn", 0), 0u);
}

TEST_F(MessageCatalogTest, RaisingProcedureIsReportedAndTheExceptionGoesOn)
{
  ASSERT_EQ(ZxAvelLoadMessageLibrary(ZxString(ZX_TEST_MESSAGE_LIBRARY)), 1);
  // The exception passes through GetMessageText to the caller, and the sink gets one message on
  // the way.
  EXPECT_THROW(GetMessageText(L"TEST:THROW", kDefault), std::runtime_error);
  ASSERT_EQ(m_shown.size(), 1u);
  EXPECT_EQ(m_shown[0].caption, L"Error");
  EXPECT_EQ(m_shown[0].text, L"Abnormal call to message function !");
  // The library is still in use.
  EXPECT_STREQ(GetMessageText(L"STEP:538", kDefault), L"L\u00e4nge");
}
