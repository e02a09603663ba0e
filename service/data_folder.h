#pragma once
// The service's data folder: what may be used as one, the lock that lets one service at a time run
// on it, and the owner-only folders and files inside it.
#include <filesystem>
#include <string>

namespace golf::service {

class DataFolder {
 public:
  enum class Use {
    Serve,     // a service: refused while another process holds the folder
    Maintain,  // a command (accounts, settings): may run beside a service, then changes nothing of it
  };

  // Opens the folder, creating it (owner-only) when missing; an existing folder's mode is left as
  // it is. Throws std::runtime_error with a readable message for a folder that is not empty and
  // holds no service data, and, for Use::Serve, for a folder another process holds.
  DataFolder(std::filesystem::path path, Use use);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // True when this process holds the folder's lock, so it may create and renew what is inside.
  bool Held() const { return held_; }

  // Lets another process take the folder (a stopped service); nothing here is renewed afterwards.
  void Release();

  // A subfolder, created owner-only when missing.
  std::filesystem::path Subfolder(const std::string& name) const;
  // Creates an empty owner-only file when missing (a database file before its library opens it, so
  // the files it adds beside it get the same mode).
  void CreatePrivateFile(const std::filesystem::path& path) const;

 private:
  std::filesystem::path path_;
  int lockFd_ = -1;
  bool held_ = false;
};

// Creates a folder with mode 0700 (and its missing parents as usual) when it does not exist.
void CreatePrivateFolder(const std::filesystem::path& path);

}  // namespace golf::service
