/*
 * Claims a folder for the service and creates owner-only entries in it. The constructor checks the
 * contents before it creates or locks anything, so a refused folder stays untouched. The lock is
 * held through an open descriptor on the lock file, and Release or the destructor gives it up by
 * closing that descriptor.
 */
#include "service/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace golf::service {
namespace {

const char* const kLockFile = "service.lock";

// Names the service itself keeps in its folder (with the temporary files of their writes).
bool IsServiceEntry(const std::string& name) {
  // rfind with position 0 tests for a prefix, so \"service.lock\" passes, while \"files\" and
  // \"tls\" must match whole. A new top-level name has to be added here, or the next start refuses
  // the folder.
  return name.rfind("service.", 0) == 0 || name.rfind("game-config.json", 0) == 0 || name == "files" || name == "tls";
}

// A folder the service may take: missing, empty, or holding only what the service keeps there (an
// earlier start, or data files its owner put into files/ before the first one).
void CheckUsable(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return;
  if (!std::filesystem::is_directory(path)) throw std::runtime_error(path.string() + " is not a folder");
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    if (!IsServiceEntry(entry.path().filename().string())) {
      throw std::runtime_error(path.string() + " is not empty and is not a golf-service data folder (it holds " +
                               entry.path().filename().string() + "); give an empty or new folder");
    }
  }
}

}  // namespace

void CreatePrivateFolder(const std::filesystem::path& path) {
  if (std::filesystem::exists(path)) return;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  // mkdir sets the private mode from the start. EEXIST is accepted because another process may
  // create the folder after the check above.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::runtime_error("cannot create " + path.string() + ": " + std::strerror(errno));
  }
}

DataFolder::DataFolder(std::filesystem::path path, Use use) : path_(std::move(path)) {
  if (path_.empty()) throw std::runtime_error("no data folder given");
  CheckUsable(path_);
  CreatePrivateFolder(path_);
  const auto lockPath = path_ / kLockFile;
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) throw std::runtime_error("cannot open " + lockPath.string() + ": " + std::strerror(errno));
  // LOCK_NB makes a taken lock fail at once instead of waiting. The system drops the lock when its
  // holder ends, even by a crash, so a leftover lock file blocks nobody.
  held_ = ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
  if (held_) {
    // The holder's process id, for the message another process shows; only informative.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so a short process id doesn't keep the last digits of a longer one.
    const bool written = ::ftruncate(lockFd_, 0) == 0 && ::pwrite(lockFd_, pid.data(), pid.size(), 0) > 0;
    (void)written;
    return;
  }
  // Use::Maintain goes on without the lock and Held() stays false. For Use::Serve the descriptor
  // is closed by hand, because a constructor that throws never runs its destructor.
  if (use == Use::Serve) {
    std::string holder;
    char buffer[32] = {};
    if (::pread(lockFd_, buffer, sizeof buffer - 1, 0) > 0) holder = std::string(buffer, std::strcspn(buffer, "\n"));
    ::close(lockFd_);
    lockFd_ = -1;
    throw std::runtime_error("the data folder " + path_.string() + " is in use by another golf-service" +
                             (holder.empty() ? "" : " (process " + holder + ")") + "; one service per data folder");
  }
}

DataFolder::~DataFolder() { Release(); }

void DataFolder::Release() {
  if (lockFd_ >= 0) ::close(lockFd_);
  // The -1 makes a second call harmless, as when the destructor follows an explicit Release.
  lockFd_ = -1;
  held_ = false;
}

std::filesystem::path DataFolder::Subfolder(const std::string& name) const {
  auto path = path_ / name;
  CreatePrivateFolder(path);
  return path;
}

void DataFolder::CreatePrivateFile(const std::filesystem::path& path) const {
  // Without O_TRUNC an existing file keeps its contents, and the mode applies only to a newly
  // created one.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string() + ": " + std::strerror(errno));
  ::close(fd);
}

}  // namespace golf::service
