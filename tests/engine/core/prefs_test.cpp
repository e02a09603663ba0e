/*
 * Checks that the SQLite store keeps what was saved, and just that, through reopening, a sudden
 * end of the process, file damage and a lock held elsewhere. Changes live in memory until Save
 * writes them, so most tests save, let the store go and open the same path again to see what
 * reached the disk. Where the file cannot be used, the store still works in memory but Save
 * returns false. The static Prefs facade is tested over a memory store.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test a directory of its own, removed afterwards with whatever the store left in it,
// such as journals and files moved aside.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/golf-prefs-XXXXXX";
    dir = mkdtemp(pattern);
    path = (dir / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Reads in binary so that files can be compared byte for byte; a missing file gives an empty
  // string.
  static std::string ReadAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir;
  std::string path;
};

}  // namespace

TEST_F(PrefsTest, SavedValuesSurviveReopeningWithTheirTypes) {
  {
    auto prefs = OpenSqlitePrefs(path);
    prefs->SetInt("coins", 1234567890123);
    prefs->SetFloat("volume", 0.25);
    // A whole number in a float: after reopening, just the stored type can tell it from an int.
    prefs->SetFloat("whole", 2.0);
    prefs->SetString("player_id", "abc \"quoted\" ünï");
    // The length is given because a string built from the bare literal would stop at the zero
    // byte.
    prefs->SetString("with_zero", std::string("a\0b", 3));
    prefs->SetString("gone", "x");
    ASSERT_TRUE(prefs->Save());
    prefs->DeleteKey("gone");
    prefs->SetInt("coins", 7);
    ASSERT_TRUE(prefs->Save());
  }
  auto prefs = OpenSqlitePrefs(path);
  EXPECT_EQ(prefs->GetInt("coins"), 7);
  EXPECT_EQ(prefs->GetFloat("volume"), 0.25);
  EXPECT_EQ(prefs->GetFloat("whole"), 2.0);
  EXPECT_FALSE(prefs->GetInt("whole"));  // a float stays a float
  EXPECT_EQ(prefs->GetString("player_id"), "abc \"quoted\" ünï");
  EXPECT_EQ(prefs->GetString("with_zero"), std::string("a\0b", 3));
  EXPECT_FALSE(prefs->HasKey("gone"));

  // The clearing and the new key go into the same Save, which must apply them in this order or
  // lose the new key.
  prefs->DeleteAll();
  prefs->SetString("after", "clear");
  ASSERT_TRUE(prefs->Save());
  // The new store is opened before the assignment lets the old one go, so both are open on the
  // file for a moment.
  prefs = OpenSqlitePrefs(path);
  EXPECT_FALSE(prefs->HasKey("coins"));
  EXPECT_EQ(prefs->GetString("after"), "clear");
}

TEST_F(PrefsTest, CrashBeforeSaveLosesOnlyTheUnsavedChanges) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto prefs = OpenSqlitePrefs(path);
    prefs->SetInt("saved", 1);
    prefs->SetString("kept", "yes");
    bool ok = prefs->Save();
    // One change of each kind after the Save: a value replaced, a key added and a key deleted.
    // None may show up in the parent.
    prefs->SetInt("saved", 99);
    prefs->SetInt("unsaved", 2);
    prefs->DeleteKey("kept");
    _exit(ok ? 0 : 1);  // no destructors, no Save: as abrupt as a crash gets in a test
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  ScopedLogCapture log;
  auto prefs = OpenSqlitePrefs(path);
  EXPECT_EQ(prefs->GetInt("saved"), 1);
  EXPECT_EQ(prefs->GetString("kept"), "yes");
  EXPECT_FALSE(prefs->HasKey("unsaved"));
  // A process that ended without closing its store must not make the file look damaged.
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(PrefsTest, ChangesDroppedWithoutSaveAreGone) {
  {
    auto prefs = OpenSqlitePrefs(path);
    prefs->SetInt("a", 1);
    ASSERT_TRUE(prefs->Save());
    prefs->SetInt("a", 2);
  }
  EXPECT_EQ(OpenSqlitePrefs(path)->GetInt("a"), 1);
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  const std::function<void(const std::string&)> damages[] = {
      [](const std::string& p) { std::ofstream(p, std::ios::binary) << "this is not a database at all"; },
      [](const std::string& p) {
        // The first 16 bytes are the proper SQLite signature, with its closing zero kept by the
        // explicit length; what follows is nonsense, so a check of the signature alone would
        // accept this file.
        std::ofstream(p, std::ios::binary) << std::string("SQLite format 3\0", 16) << std::string(4000, '\x7f');
      },
      // A sound store whose data pages were overwritten later on.
      [](const std::string& p) {
        {
          auto prefs = OpenSqlitePrefs(p);
          for (int i = 0; i < 2000; ++i) prefs->SetString("key" + std::to_string(i), std::string(40, 'v'));
          prefs->Save();
        }
        auto size = fs::file_size(p);
        std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
        // Starts at 4096 to leave the head of the file intact, then overwrites 64 bytes at each
        // further step. The in and out modes keep the stream from emptying the file.
        for (std::streamoff at = 4096; at < static_cast<std::streamoff>(size); at += 4096) {
          f.seekp(at);
          f << std::string(64, '\xff');
        }
      },
  };
  int caseNumber = 0;
  for (const auto& damage : damages) {
    SCOPED_TRACE(caseNumber++);
    // Clears away the previous case, so the damaged file is again the first to be moved aside and
    // its name ends in 1.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The first two cases leave no journal; the third checkpoints it when the store closes.
    damage(path);
    std::string damaged = ReadAll(path);

    ScopedLogCapture log;
    auto prefs = OpenSqlitePrefs(path);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "corrupt or unreadable"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, path + ".corrupt-1"));
    EXPECT_EQ(ReadAll(path + ".corrupt-1"), damaged);
    // The third case did store key5, so this shows that nothing is carried over from a damaged
    // file.
    EXPECT_FALSE(prefs->HasKey("key5"));

    prefs->SetInt("fresh", 5);
    ASSERT_TRUE(prefs->Save());
    log->Clear();
    EXPECT_EQ(OpenSqlitePrefs(path)->GetInt("fresh"), 5);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
  }
}

TEST_F(PrefsTest, FacadeUsesDefaultsForMissingOrOtherTypedKeys) {
  Prefs::Use(CreateMemoryPrefs());
  Prefs::SetString("GDPR", "yes");
  Prefs::SetInt("count", 3);
  // A value of another type counts as missing: the string is not converted, and the caller's
  // default comes back.
  EXPECT_EQ(Prefs::GetInt("GDPR", -1), -1);
  EXPECT_EQ(Prefs::GetString("count", "none"), "none");
  EXPECT_EQ(Prefs::GetInt("count"), 3);
  EXPECT_EQ(Prefs::GetLong("missing", 42), 42);
  Prefs::DeleteKey("GDPR");
  EXPECT_FALSE(Prefs::HasKey("GDPR"));
  EXPECT_TRUE(Prefs::Save());
  Prefs::Use(nullptr);
}

TEST_F(PrefsTest, StoreThatCannotBeOpenedWorksInMemoryButSaveReportsFailure) {
  ScopedLogCapture log;
  auto prefs = OpenSqlitePrefs((dir / "no-such-folder" / "prefs.db").string());
  EXPECT_TRUE(log->Contains(LogLevel::Error, "cannot create a store"));
  prefs->SetInt("a", 1);
  EXPECT_EQ(prefs->GetInt("a"), 1);
  EXPECT_FALSE(prefs->Save());
}

TEST_F(PrefsTest, StoreHeldByAnotherCopyOfTheGameIsNotMistakenForDamage) {
  {
    auto prefs = OpenSqlitePrefs(path);
    prefs->SetString("name", "kept");
    ASSERT_TRUE(prefs->Save());
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // The open exclusive transaction blocks other connections until the COMMIT and close below. The
  // SELECT also proves that the prefs table is there.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    ScopedLogCapture log;
    auto second = OpenSqlitePrefs(path);  // gives up after the busy time-out
    EXPECT_TRUE(log->Contains(LogLevel::Error, "in use by another copy")) << path;
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    second->SetString("name", "lost");
    EXPECT_FALSE(second->Save());
  }
  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // With the lock gone, the saved value is still there, untouched by the change made while the
  // store was blocked.
  EXPECT_EQ(OpenSqlitePrefs(path)->GetString("name"), "kept");
}
