#pragma once
// Facts about the application and the device, and the few actions the platform offers.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Fixed when the application is built.
enum class GameEnvironment { Development = 0, Store = 1, PreStore = 2 };

class Application {
 public:
  static std::string version();      // the packed "version/app-version" text
  static std::string identifier();   // the package identifier
  static GameEnvironment environment();
  static bool isDevelopmentBuild();  // true in the Development environment
  static std::string platform();     // "LinuxPlayer"
  // Stable across runs on this machine (derived from /etc/machine-id, else stored in the data folder).
  static std::string deviceUniqueIdentifier();
  // For tests: the file the machine id is read from (normally /etc/machine-id).
  static void SetMachineIdFile(const std::string& path);
  static std::string deviceModel();
  static int systemMemorySize();     // megabytes
  static std::string graphicsDeviceName();
  static std::string graphicsDeviceVersion();
  static int graphicsMemorySize();   // megabytes
  // The renderer reports what the GPU says once it knows.
  static void SetGraphicsDevice(const std::string& name, const std::string& version, int memoryMegabytes);
  // Where the game keeps its files ($XDG_DATA_HOME/golf or ~/.local/share/golf); created on demand.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(const std::string& path);  // for tests and --data
  // Opens a web address with the desktop's handler (xdg-open, no shell); recorded for tests.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedURLs();
  static void SetOpenURLEnabled(bool enabled);  // tests switch the real opening off
  // Asks the running engine to stop after this frame with the code.
  static void Quit(int exitCode = 0);
};

}  // namespace engine
