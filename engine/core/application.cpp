/*
 * Describes the build and the device, picks the data folder and hands links to the desktop. Most
 * answers are worked out anew on each call, while one process-wide state holds the overrides and
 * what the renderer reports. The device identifier comes from the machine id file when that has
 * content, and otherwise from a random value kept in the data folder, so in that case changing the
 * data path can change the identifier.
 */
#include "engine/core/application.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

struct ApplicationState {
  // Empty means the folder is derived from the environment.
  std::string dataPath;
  std::string machineIdFile = "/etc/machine-id";
  // What a device without a GPU reports, until the renderer knows better.
  std::string graphicsName = "Null Device";
  std::string graphicsVersion = "NULL 1.0";
  int graphicsMemory = 0;
  // When false, OpenURL records an accepted address but starts no program.
  bool openURLEnabled = true;
  std::vector<std::string> openedURLs;
};

// Built on first use, so it is ready even for calls made during static initialisation.
ApplicationState& State() {
  static ApplicationState state;
  return state;
}

std::string Trim(std::string text) {
  // The cast is needed because isspace is undefined for negative char values.
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && isSpace(text[start])) ++start;
  return text.substr(start);
}

std::string ReadTrimmed(const std::string& path) {
  std::ifstream in(path);
  // An unreadable file gives the same empty result as a blank one, and callers fall back in both
  // cases.
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Trim(std::move(text));
}

std::string Hex(const unsigned char* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    // The high half comes first, so byte 0x2f is written as "2f".
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

constexpr size_t DeviceIdBytes = 16;

// Accepts just the form Hex writes for 16 bytes: 32 lowercase digits.
bool IsDeviceId(const std::string& text) {
  return text.size() == DeviceIdBytes * 2 &&
         text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The raw machine id must not leave the machine; a keyed hash gives an id that is stable but
// only means something to this game.
std::string FromMachineId(const std::string& machineId) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  std::string_view package = GOLF_PACKAGE_ID;
  // The machine id is the key and the package id the message, so a different package id yields a
  // different identifier on the same machine.
  HMAC(EVP_sha256(), machineId.data(), static_cast<int>(machineId.size()),
       reinterpret_cast<const unsigned char*>(package.data()), package.size(), digest, &length);
  // SHA-256 yields 32 bytes; keeping the first 16 gives the same length as the random identifier.
  return Hex(digest, DeviceIdBytes);
}

std::string StoredRandomId() {
  fs::path file = fs::path(Application::persistentDataPath()) / "device-id";
  std::string stored = ReadTrimmed(file.string());
  // A missing, cut short or altered file fails the check and is overwritten with a new identifier.
  if (IsDeviceId(stored)) return stored;
  unsigned char bytes[DeviceIdBytes];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    Debug::LogError("Application: no random source for a device identifier");
    // Nothing has been stored at this point, so a later call tries again.
    return {};
  }
  std::string id = Hex(bytes, sizeof bytes);
  std::ofstream out(file, std::ios::trunc);
  out << id << '\n';
  // Flushing here brings out a write error that would otherwise pass unnoticed in the destructor.
  // The identifier is still returned, but a later call may then produce another.
  if (!out.flush()) Debug::LogWarning("Application: cannot store the device identifier in " + file.string());
  return id;
}

bool OpensSafely(const std::string& url) {
  std::string lower;
  for (char c : url) {
    // Control characters have no place in an address and could confuse the handler.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    // Lowercasing affects this comparison copy alone; the caller's address keeps its case, which
    // can matter in paths.
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
    if (lower.starts_with(scheme) && lower.size() > scheme.size()) return true;
  }
  return false;
}

}  // namespace

std::string Application::version() {
  auto text = Resources::LoadText("version/app-version");
  if (!text) {
    Debug::LogError("Application: the packed resource version/app-version is missing");
    return {};
  }
  return Trim(*text);
}

std::string Application::identifier() { return GOLF_PACKAGE_ID; }

GameEnvironment Application::environment() {
  constexpr std::string_view name = GOLF_ENVIRONMENT_NAME;
  // Chosen at compile time; any name other than the two listed, a misspelt one included, counts as
  // Development.
  if constexpr (name == "Store") return GameEnvironment::Store;
  else if constexpr (name == "PreStore") return GameEnvironment::PreStore;
  else return GameEnvironment::Development;
}

bool Application::isDevelopmentBuild() { return environment() == GameEnvironment::Development; }

std::string Application::platform() { return "LinuxPlayer"; }

std::string Application::deviceUniqueIdentifier() {
  std::string machineId = ReadTrimmed(State().machineIdFile);
  return machineId.empty() ? StoredRandomId() : FromMachineId(machineId);
}

void Application::SetMachineIdFile(const std::string& path) { State().machineIdFile = path; }

std::string Application::deviceModel() {
  std::string vendor = ReadTrimmed("/sys/devices/virtual/dmi/id/sys_vendor");
  std::string product = ReadTrimmed("/sys/devices/virtual/dmi/id/product_name");
  // The outer trim removes the joining space when either part is missing, and leaves nothing when
  // both are, which leads to the uname fallback.
  std::string model = Trim(vendor + " " + product);
  if (!model.empty()) return model;
  struct utsname names {};
  return uname(&names) == 0 ? std::string("Linux ") + names.machine : "Linux";
}

int Application::systemMemorySize() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf returns -1 for a value it cannot determine; 0 then stands for unknown.
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widening before the multiplication avoids overflow where long has 32 bits. For example,
  // 4194304 pages of 4096 bytes give 16384 megabytes.
  return static_cast<int>(static_cast<int64_t>(pages) * pageSize / (1024 * 1024));
}

std::string Application::graphicsDeviceName() { return State().graphicsName; }
std::string Application::graphicsDeviceVersion() { return State().graphicsVersion; }
int Application::graphicsMemorySize() { return State().graphicsMemory; }

void Application::SetGraphicsDevice(const std::string& name, const std::string& version, int memoryMegabytes) {
  State().graphicsName = name;
  State().graphicsVersion = version;
  State().graphicsMemory = memoryMegabytes;
}

// An explicit path wins, then XDG_DATA_HOME, then HOME, then the temp directory. The path is
// returned even if the folder could not be created, so callers still have to handle failing file
// access.
std::string Application::persistentDataPath() {
  auto& state = State();
  fs::path path;
  if (!state.dataPath.empty()) {
    path = state.dataPath;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    // Relative values never get here, since the XDG rules say to ignore them.
    path = fs::path(xdg) / "golf";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    path = fs::path(home) / ".local" / "share" / "golf";
  } else {
    // The user id in the name keeps users who share a temp directory apart.
    path = fs::temp_directory_path() / ("golf-" + std::to_string(geteuid()));
  }
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    // A false result without an error means the folder already exists by now, so only a set ec is
    // reported. Permissions are narrowed just for a folder created here.
    if (fs::create_directories(path, ec)) {
      // Saves and credentials live here: nobody else needs to look in.
      fs::permissions(path, fs::perms::owner_all, ec);
    } else if (ec) {
      Debug::LogError("Application: cannot create the data folder " + path.string() + ": " + ec.message());
    }
  }
  return path.string();
}

void Application::SetPersistentDataPath(const std::string& path) { State().dataPath = path; }

void Application::OpenURL(const std::string& url) {
  if (!OpensSafely(url)) {
    // The address itself may carry tokens, so it stays out of the log.
    Debug::LogWarning("Application.OpenURL: only http, https and mailto addresses are opened");
    return;
  }
  // Recorded before the launch, so the list also holds addresses whose handler failed to start.
  State().openedURLs.push_back(url);
  if (!State().openURLEnabled) return;
  std::string program = "xdg-open";
  // argv needs writable strings, hence the copies. The address travels as one argument without a
  // shell, so characters such as & keep their plain meaning.
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The error code is the return value itself, which is why strerror gets rc and not errno.
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Debug::LogError(std::string("Application.OpenURL: xdg-open could not be started: ") + std::strerror(rc));
    return;
  }
  // Reap the handler when it ends so it does not linger as a zombie.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

// This refers to the live list, so it grows with later OpenURL calls.
const std::vector<std::string>& Application::openedURLs() { return State().openedURLs; }
void Application::SetOpenURLEnabled(bool enabled) { State().openURLEnabled = enabled; }

void Application::Quit(int exitCode) { Engine::Current().RequestQuit(exitCode); }

}  // namespace engine
