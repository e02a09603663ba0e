// The device's preferences damaged or on a full disk while the game signs in. A damaged store is
// kept aside and the game starts as a fresh install; a full disk loses nothing the store already
// held and keeps this run's changes until they can be written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "model/profile.h"
#include "online/backend_settings.h"
#include "online/credential.h"
#include "tests/economy/screen_fixture.h"

namespace golf {
namespace {

// The default SQLite file system with a switch that makes every write to files under one folder
// fail as on a full disk. Other files (the service's database) are not touched.
class FullDiskVfs {
 public:
  explicit FullDiskVfs(std::filesystem::path folder) : folder_(std::move(folder).string()) {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "full-disk";
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    Current() = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDiskVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
    Current() = nullptr;
  }
  bool full = false;

 private:
  static FullDiskVfs*& Current() {
    static FullDiskVfs* current = nullptr;
    return current;
  }
  static bool Refuses(sqlite3_file* file) { return Current()->full && Current()->files_.count(file); }

  // The base's own file object with a method table whose writes consult the switch.
  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
    const int rc = self->base_->xOpen(self->base_, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods) return rc;
    if (name && std::string(name).starts_with(self->folder_)) {
      auto [it, added] = self->methods_.try_emplace(file->pMethods, *file->pMethods);
      if (added) {
        it->second.xWrite = Write;
        it->second.xTruncate = Truncate;
        it->second.xClose = Close;
        if (it->second.iVersion >= 2) it->second.xShmMap = ShmMap;
      }
      self->originals_[file] = file->pMethods;
      self->files_.insert(file);
      file->pMethods = &it->second;
    }
    return rc;
  }
  static const sqlite3_io_methods& Original(sqlite3_file* file) { return *Current()->originals_.at(file); }
  static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    return Refuses(file) ? SQLITE_FULL : Original(file).xWrite(file, data, amount, offset);
  }
  static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Refuses(file) ? SQLITE_FULL : Original(file).xTruncate(file, size);
  }
  static int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** page) {
    return Refuses(file) && extend ? SQLITE_IOERR_SHMSIZE : Original(file).xShmMap(file, region, size, extend, page);
  }
  static int Close(sqlite3_file* file) {
    const sqlite3_io_methods& original = Original(file);
    Current()->files_.erase(file);
    Current()->originals_.erase(file);
    file->pMethods = &original;
    return original.xClose(file);
  }

  std::string folder_;
  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  std::map<const sqlite3_io_methods*, sqlite3_io_methods> methods_;
  std::map<sqlite3_file*, const sqlite3_io_methods*> originals_;
  std::set<sqlite3_file*> files_;
};

class DeviceStorageFaultsTest : public testing::ScreenTest {
 protected:
  DeviceStorageFaultsTest() { std::filesystem::create_directories(device); }
  ~DeviceStorageFaultsTest() override { engine::Prefs::Use(nullptr); }

  // A new start of the game on this device: the store opened again, nothing in memory.
  void Restart() {
    engine::Prefs::Use(nullptr);
    engine::Prefs::Use(engine::OpenSqlitePrefs(prefsPath.string()));
    BackendSettings::Reset();
    Credential::ResetState();
    Profile::Instance().SetID("");
  }

  const std::filesystem::path device = temp.path / "device";
  const std::filesystem::path prefsPath = device / "prefs.sqlite";
  FullDiskVfs disk{device};  // outlives the store, which the destructor closes
};

TEST_F(DeviceStorageFaultsTest, ADamagedStoreIsKeptAsideAndTheGameSignsInAsAFreshInstall) {
  std::ofstream(prefsPath, std::ios::binary) << std::string(4096, '\x5a');
  engine::ScopedLogCapture log;
  Restart();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "is corrupt or unreadable"));
  EXPECT_TRUE(std::filesystem::exists(device / "prefs.sqlite.corrupt-1")) << "kept for whoever wants to look";
  LoginOrFail();
  const std::string player = Profile::Instance().ID();
  EXPECT_FALSE(player.empty());

  // The fresh store keeps the new player for the next start.
  Restart();
  LoginOrFail();
  EXPECT_EQ(Profile::Instance().ID(), player);
}

TEST_F(DeviceStorageFaultsTest, AFullDiskKeepsTheChangesOfThisRunUntilThereIsRoom) {
  Restart();
  LoginOrFail();
  // The key is the identity pool's id, which a new start reads again from the route configuration.
  const std::string identityKey = Credential::UnauthenticatedUserIdKey();
  const std::string identity = engine::Prefs::GetString(identityKey);
  ASSERT_FALSE(identity.empty());

  disk.full = true;
  engine::ScopedLogCapture log;
  engine::Prefs::SetString("set-this-run", "kept");
  EXPECT_FALSE(engine::Prefs::Save());
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Prefs: saving"));
  EXPECT_EQ(engine::Prefs::GetString("set-this-run"), "kept");
  disk.full = false;
  EXPECT_TRUE(engine::Prefs::Save());
  Restart();
  EXPECT_EQ(engine::Prefs::GetString("set-this-run"), "kept");
  EXPECT_EQ(engine::Prefs::GetString(identityKey), identity);
}

TEST_F(DeviceStorageFaultsTest, AStartOnAFullDiskKeepsThePlayerAndTheirStore) {
  Restart();
  LoginOrFail();
  const std::string player = Profile::Instance().ID();
  engine::Prefs::Use(nullptr);  // that run ends

  disk.full = true;
  engine::ScopedLogCapture log;
  Restart();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "cannot be opened for writing"));
  EXPECT_FALSE(std::filesystem::exists(device / "prefs.sqlite.corrupt-1")) << "a full disk is no damage";
  LoginOrFail();
  EXPECT_EQ(Profile::Instance().ID(), player) << "the same player";
  engine::Prefs::SetString("set-this-run", "x");
  EXPECT_FALSE(engine::Prefs::Save()) << "nothing reaches the disk";

  // With room again, the next start has everything it had.
  disk.full = false;
  Restart();
  LoginOrFail();
  EXPECT_EQ(Profile::Instance().ID(), player);
}

}  // namespace
}  // namespace golf
