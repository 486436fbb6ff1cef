/*
 * Runs the platform layer against the real system: a loadable module, the message sink, temporary
 * files, environment variables, and the random numbers with their seed hook. Sink, hook, random
 * state and environment belong to the whole process, so what a test replaces it also puts back,
 * for variables through ScopedEnvironment. Many outputs are preset to a stale value to prove that
 * the call overwrites them.
 */
#include <gtest/gtest.h>

#include <zx/platform/ZxPlatform.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using AnswerFunction = int (*)(int);

std::wstring Wide(const std::string& text) { return ZxNarrowToWide(text.c_str()); }

// Sets an environment variable for the life of the object and restores it afterwards.
class ScopedEnvironment
{
public:
  ScopedEnvironment(const char* name, const char* value) : m_name(name)
  {
    // The old value is copied into a string at once, because setenv or unsetenv below may
    // invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name))
    {
      m_had = true;
      m_old = old;
    }
    // A null value asks for the variable to be absent, which is not the same as empty.
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment()
  {
    if (m_had)
      setenv(m_name.c_str(), m_old.c_str(), 1);
    else
      unsetenv(m_name.c_str());
  }

private:
  std::string m_name;
  std::string m_old;
  // Tells a variable that was unset from one that was empty, so that the destructor restores the
  // right state.
  bool m_had = false;
};

// A directory that cannot be opened gives an empty list, just like one without entries.
std::vector<std::string> DirectoryEntries(const std::string& path)
{
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str()))
  {
    while (dirent* entry = readdir(dir))
    {
      const std::string name = entry->d_name;
      if (name != "." && name != "..")
        names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

// A sink is a plain function without a context argument, so what it records has to go to a global.
std::vector<std::pair<std::wstring, std::wstring>> g_messages;
void RecordingSink(const wchar_t* caption, const wchar_t* text) { g_messages.emplace_back(caption, text); }
void OtherSink(const wchar_t*, const wchar_t*) {}

// The hook takes no argument either; tests choose its answer through this variable.
unsigned int g_hookSeed = 1;
unsigned int FixedSeed() { return g_hookSeed; }
} // namespace

TEST(PlatformLibrary, LoadsAModuleByPathAndCallsItsProcedure)
{
  // Preset so that success is seen to clear the text.
  std::wstring error = L"stale";
  void* library = ZxPlatformLoadLibrary(Wide(ZX_TEST_MODULE_PATH).c_str(), &error);
  ASSERT_NE(library, nullptr) << ZxWideToUtf8(error.c_str());
  EXPECT_EQ(error, L"");
  // The procedure comes back untyped, so the cast has to match the real signature in the module.
  auto answer = reinterpret_cast<AnswerFunction>(ZxPlatformGetProcedure(library, "ZxTestModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(20), 41);
  EXPECT_EQ(ZxPlatformGetProcedure(library, "NoSuchProcedure"), nullptr);
  EXPECT_EQ(ZxPlatformGetProcedure(library, nullptr), nullptr);
  EXPECT_EQ(ZxPlatformGetProcedure(nullptr, "ZxTestModuleAnswer"), nullptr);
  ZxPlatformFreeLibrary(library);
  ZxPlatformFreeLibrary(nullptr);
}

TEST(PlatformLibrary, NameWithoutSuffixGetsSoAppended)
{
  std::string path = ZX_TEST_MODULE_PATH;
  // Guards the cut below, which blindly drops three characters.
  ASSERT_EQ(path.substr(path.size() - 3), ".so");
  path.resize(path.size() - 3);
  std::wstring error;
  void* library = ZxPlatformLoadLibrary(Wide(path).c_str(), &error);
  ASSERT_NE(library, nullptr) << ZxWideToUtf8(error.c_str());
  auto answer = reinterpret_cast<AnswerFunction>(ZxPlatformGetProcedure(library, "ZxTestModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  // Fits the same rule as answer(20) = 41 above: 2 * 1 + 1 = 3.
  EXPECT_EQ(answer(1), 3);
  ZxPlatformFreeLibrary(library);
  // A name with a suffix of its own is taken as written.
  EXPECT_EQ(ZxPlatformLoadLibrary(Wide(path + ".dll").c_str(), nullptr), nullptr);
}

TEST(PlatformLibrary, FailureAnswersNullWithTheLoaderText)
{
  std::wstring error;
  EXPECT_EQ(ZxPlatformLoadLibrary(L"/nonexistent/libzx_missing_module", &error), nullptr);
  EXPECT_NE(error.find(L"libzx_missing_module"), std::wstring::npos) << ZxWideToUtf8(error.c_str());
  EXPECT_EQ(ZxPlatformLoadLibrary(L"libzx_missing_module", nullptr), nullptr);
  error.clear();
  // On POSIX, dlopen takes a null name as the main program and succeeds, so null has to be turned
  // away before it gets there.
  EXPECT_EQ(ZxPlatformLoadLibrary(nullptr, &error), nullptr);
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_EQ(ZxPlatformLoadLibrary(L"", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(PlatformMessage, SinkIsReplaceableAndRestoredByNull)
{
  const ZxPlatformMessageSink standard = ZxPlatformSetMessageSink(&RecordingSink);
  ASSERT_NE(standard, nullptr);
  ZxPlatformShowMessage(L"Error", L"Abnormal call to message function !");
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].first, L"Error");
  EXPECT_EQ(g_messages[0].second, L"Abnormal call to message function !");
  // Each call returns the sink it replaces, so this chain proves that the one set before was
  // really installed.
  EXPECT_EQ(ZxPlatformSetMessageSink(&OtherSink), &RecordingSink);
  EXPECT_EQ(ZxPlatformSetMessageSink(nullptr), &OtherSink);
  // Null went in twice; the second call returns the standard sink, which shows that the first had
  // restored it rather than installed nothing.
  EXPECT_EQ(ZxPlatformSetMessageSink(nullptr), standard);
}

TEST(PlatformMessage, StandardSinkWritesCaptionAndTextToStandardError)
{
  testing::internal::CaptureStderr();
  ZxPlatformShowMessage(L"Erreur", L"fichier \u00e9crit");
  ZxPlatformShowMessage(nullptr, nullptr);
  // The literal is split after \xA9 because c is a hex digit and would be read as part of the
  // escape. Null caption and text print as empty, leaving just the separator.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Erreur: fichier \xC3\xA9" "crit\n: \n");
}

TEST(PlatformTemporary, DirectoryComesFromTmpdirWithATrailingSlash)
{
  {
    ScopedEnvironment env("TMPDIR", "/var/zx tmp");
    EXPECT_EQ(ZxPlatformTemporaryDirectory(), L"/var/zx tmp/");
  }
  {
    // The value already ends in a slash, and no second one may be added.
    ScopedEnvironment env("TMPDIR", "/var/r\xC3\xA9p/");
    EXPECT_EQ(ZxPlatformTemporaryDirectory(), L"/var/r\u00e9p/");
  }
  {
    // An empty variable is treated like a missing one.
    ScopedEnvironment env("TMPDIR", "");
    EXPECT_EQ(ZxPlatformTemporaryDirectory(), L"/tmp/");
  }
  {
    ScopedEnvironment env("TMPDIR", nullptr);
    EXPECT_EQ(ZxPlatformTemporaryDirectory(), L"/tmp/");
  }
}

TEST(PlatformTemporary, FileLeavesNoNameBehindAndVanishesWhenClosed)
{
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
  char pattern[] = "/tmp/zxplatformXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string directory = pattern;
  {
    // The inner block puts TMPDIR back before the directory itself is removed.
    ScopedEnvironment env("TMPDIR", directory.c_str());
    int error = -1;
    std::FILE* first = ZxPlatformOpenTemporaryFile(&error);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(error, 0);
    std::FILE* second = ZxPlatformOpenTemporaryFile(nullptr);
    ASSERT_NE(second, nullptr);
    // Nothing in the directory while open: nobody else can open the file by name.
    EXPECT_TRUE(DirectoryEntries(directory).empty());
    // A link count of 0 means that no directory entry leads to the file; the mask 0077 picks the
    // permission bits of group and others, which all have to be clear.
    struct stat info = {};
    ASSERT_EQ(fstat(fileno(first), &info), 0);
    EXPECT_EQ(info.st_nlink, 0u);
    EXPECT_EQ(info.st_mode & 0077, 0u);
    // Read and write, binary.
    const char data[] = "a\0b\r\n\xFF";
    // sizeof includes the closing NUL, so 7 bytes go out. NUL, CR LF and 0xFF would expose any
    // text translation.
    ASSERT_EQ(std::fwrite(data, 1, sizeof data, first), sizeof data);
    std::fputs("other", second);
    // C requires repositioning between writing and reading on one stream.
    std::rewind(first);
    char back[sizeof data] = {};
    ASSERT_EQ(std::fread(back, 1, sizeof back, first), sizeof back);
    EXPECT_EQ(std::string(back, sizeof back), std::string(data, sizeof data));
    std::fclose(first);
    std::fclose(second);
    EXPECT_TRUE(DirectoryEntries(directory).empty());
  }
  // rmdir succeeds only on an empty directory, so it has to come after both files are closed.
  rmdir(directory.c_str());
}

TEST(PlatformTemporary, MissingDirectoryAnswersNullWithErrno)
{
  ScopedEnvironment env("TMPDIR", "/nonexistent/zx-temporary");
  int error = 0;
  EXPECT_EQ(ZxPlatformOpenTemporaryFile(&error), nullptr);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(ZxPlatformOpenTemporaryFile(nullptr), nullptr);
}

TEST(PlatformEnvironment, ValueIsDecodedAndUnsetIsFalse)
{
  std::wstring value = L"stale";
  {
    ScopedEnvironment env("VORNLNG", "fran\xC3\xA7" "ais");
    EXPECT_TRUE(ZxPlatformGetEnvironment(L"VORNLNG", value));
    EXPECT_EQ(value, L"fran\u00e7ais");
  }
  {
    // Set but empty still counts as present: the answer is true with an empty value, whereas an
    // unset variable gives false and clears the value.
    ScopedEnvironment env("VORNLNG", "");
    EXPECT_TRUE(ZxPlatformGetEnvironment(L"VORNLNG", value));
    EXPECT_EQ(value, L"");
  }
  {
    ScopedEnvironment env("VORNLNG", nullptr);
    value = L"stale";
    EXPECT_FALSE(ZxPlatformGetEnvironment(L"VORNLNG", value));
    EXPECT_EQ(value, L"");
  }
  EXPECT_FALSE(ZxPlatformGetEnvironment(nullptr, value));
}

// The first loop needs the untouched starting state, so nothing in the process may have seeded or
// drawn before this test.
TEST(PlatformRandom, ReproducesTheOriginalSequence)
{
  // The state starts as if seeded with 1.
  const int fromStart[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int expected : fromStart)
    EXPECT_EQ(ZxCrtRand(), expected);
  ZxCrtSrand(1);
  for (int expected : fromStart)
    EXPECT_EQ(ZxCrtRand(), expected);
  ZxCrtSrand(0);
  EXPECT_EQ(ZxCrtRand(), 38);
  EXPECT_EQ(ZxCrtRand(), 7719);
  EXPECT_EQ(ZxCrtRand(), 21238);
  // Every answer lies within 0 .. ZX_CRT_RAND_MAX, both ends reached.
  ZxCrtSrand(12345u);
  // The two extremes start at the wrong ends, so both have to be reached by real draws.
  int low = ZX_CRT_RAND_MAX;
  int high = 0;
  // With the seed fixed, whether both ends turn up does not depend on luck: the same draws come on
  // every run.
  for (int i = 0; i < 300000; ++i)
  {
    const int r = ZxCrtRand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, ZX_CRT_RAND_MAX);
    low = std::min(low, r);
    high = std::max(high, r);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, ZX_CRT_RAND_MAX);
}

TEST(PlatformRandom, SeedHookOverridesTheSeed)
{
  g_hookSeed = 1;
  // Null as the previous hook shows that none was installed.
  EXPECT_EQ(ZxCrtSetSeedHook(&FixedSeed), nullptr);
  // The time would give a different start on each run; drawing 41 proves that the hook's 1 won.
  ZxCrtSrand(static_cast<unsigned int>(ZxCrtTime()));
  EXPECT_EQ(ZxCrtRand(), 41);
  // The hook is asked at each seeding, so the changed value takes effect on the next ZxCrtSrand,
  // whatever its argument.
  g_hookSeed = 0;
  ZxCrtSrand(99u);
  EXPECT_EQ(ZxCrtRand(), 38);
  // Takes the hook out again, so that later seeds count as passed.
  EXPECT_EQ(ZxCrtSetSeedHook(nullptr), &FixedSeed);
  ZxCrtSrand(1u);
  EXPECT_EQ(ZxCrtRand(), 41);
}

TEST(PlatformRandom, TimeIsSecondsSinceTheEpoch)
{
  const long long before = static_cast<long long>(std::time(nullptr));
  const long long now = ZxCrtTime();
  EXPECT_GE(now, before);
  // Leaves five seconds for a slow or interrupted run.
  EXPECT_LE(now, before + 5);
  EXPECT_GT(now, 1700000000LL);
}
