// golf-service: the local game service as a program.
//   golf-service [--data DIR] [--address A] [--port N] [--sntp-port N]   serve until SIGINT/SIGTERM
//                [--tls-certificate FILE --tls-key FILE]
//   golf-service user add LOGIN                                           moderator; password on stdin
//   golf-service client-settings                                          what a client must be told
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "engine/core/log.h"
#include "service/service.h"

namespace {

// A variable that is set but empty counts as unset. With neither variable the folder is relative
// to the working directory.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "golf-service";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "golf-service";
  }
  return "golf-service-data";
}

// Reads one line from standard input, so a password can be typed or piped in. The terminal is
// touched only when input comes from one, and the prompt goes to stderr to keep stdout for
// results.
std::string ReadPassword() {
  const bool terminal = ::isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::fprintf(stderr, "Password: ");
    ::tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  std::getline(std::cin, password);
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    // The Enter key was not echoed either, so the line break is written here.
    std::fprintf(stderr, "\n");
  }
  // Input piped from a file with CRLF line ends would otherwise add a carriage return to the
  // password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

// Runs the service until a signal arrives or the listener ends, then stops it in order. Startup
// failures leave as exceptions for main to report.
int Serve(golf::service::ServiceOptions options) {
  // The signals are taken by sigwait below; every thread the service starts inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Has to come before the Service is built. A thread started earlier would keep the signals
  // unblocked, and SIGINT could then end the process without a Stop.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  golf::service::Service service(options);
  service.Start();
  std::string line = "golf-service listening on https://" + service.Address() + ":" + std::to_string(service.Port());
  // The port is -1 when SNTP is disabled, and the line then leaves it out.
  if (service.SntpPort() > 0) line += ", SNTP on udp " + service.Address() + ":" + std::to_string(service.SntpPort());
  line += ", data folder " + std::filesystem::absolute(service.DataDir()).string();
  std::printf("%s\n", line.c_str());
  // With stdout on a pipe the line would sit in the buffer, and a program waiting for it would not
  // learn the port.
  std::fflush(stdout);
  engine::Debug::Log(line);

  // Wakes the signal wait if the listener ends on its own.
  std::thread watcher([&service] {
    // The signal is blocked in this process, so it stays pending until sigwait takes it. After an
    // ordinary Stop this thread sends it too, when nobody waits for it any more.
    service.Wait();
    ::kill(::getpid(), SIGTERM);
  });
  int received = 0;
  sigwait(&signals, &received);
  // A listener that ended on its own also shows up as SIGTERM here, because the watcher sent it.
  engine::Debug::Log(std::string("golf-service: stopping (") + (received == SIGINT ? "SIGINT" : "SIGTERM") + ")");
  service.Stop();
  // Comes after Stop, since the watcher returns only once the listener's Wait does.
  watcher.join();
  std::printf("golf-service stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"golf-service: the local game service (identity pool, user pool, GraphQL game API, route "
               "configuration, SNTP) on one TLS listener"};
  golf::service::ServiceOptions options;
  std::string dataDir = DefaultDataDir().string();
  options.port = 8443;
  options.sntpPort = 8123;
  app.add_option("--data", dataDir, "Data folder (configuration, certificate, database)")->capture_default_str();
  app.add_option("--address", options.address, "Loopback address to listen on")->capture_default_str();
  // Port 0 is allowed because the system then chooses; the port really taken is the one Serve
  // prints.
  app.add_option("--port", options.port, "TLS port; 0 picks a free one")->capture_default_str()->check(CLI::Range(0, 65535));
  app.add_option("--sntp-port", options.sntpPort, "SNTP UDP port; 0 picks a free one, -1 disables SNTP")
      ->capture_default_str()
      ->check(CLI::Range(-1, 65535));
  std::string certificateFile, keyFile;
  auto* certificateOption =
      app.add_option("--tls-certificate", certificateFile,
                     "TLS certificate (PEM) to serve with instead of the one generated in the data folder")
          ->check(CLI::ExistingFile);
  auto* keyOption = app.add_option("--tls-key", keyFile, "Private key (PEM) of --tls-certificate")->check(CLI::ExistingFile);
  // Each option needs the other, so giving one alone is refused while the arguments are parsed.
  certificateOption->needs(keyOption);
  keyOption->needs(certificateOption);

  auto* user = app.add_subcommand("user", "Manage moderator accounts");
  auto* userAdd = user->add_subcommand("add", "Add a moderator; the password is read from standard input");
  std::string login;
  userAdd->add_option("LOGIN", login, "Moderator login")->required();
  // "user" without "add" is a usage error and does not fall through to serving.
  user->require_subcommand(1);
  auto* settings = app.add_subcommand("client-settings", "Print the values a client needs to reach this service");

  // The macro returns from main with the parser's exit code on a bad argument or on --help, so
  // nothing below runs then.
  CLI11_PARSE(app, argc, argv);
  options.dataDir = dataDir;
  options.certificateFile = certificateFile;
  options.keyFile = keyFile;

  try {
    if (*userAdd) {
      // Without listening the constructor opens no port, and the command can work on a folder that
      // a running service holds.
      options.listen = false;
      golf::service::Service service(options);
      // The folder is already open when the password is asked for, so a problem with it is
      // reported before anything is typed.
      if (!service.AddModerator(login, ReadPassword())) {
        std::fprintf(stderr, "golf-service: moderator %s exists already\n", login.c_str());
        return 1;
      }
      std::printf("golf-service: moderator %s added\n", login.c_str());
      return 0;
    }
    if (*settings) {
      options.listen = false;
      golf::service::Service service(options);
      auto text = service.ClientSettingsJson();
      std::printf("%s\n", text.c_str());
      return 0;
    }
    // Reached when no subcommand was given.
    return Serve(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "golf-service: %s\n", e.what());
    return 1;
  }
}
