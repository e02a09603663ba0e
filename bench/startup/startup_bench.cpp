// Start-up of the real game: `golf --headless` with its in-process service, timed from the moment
// the process is spawned until it reports the main menu ("Signed in as ..."), on a fresh data folder
// (a first start: new identity, consent given at once) and on a kept one (a second start). Headless
// runs play the logo animation in virtual time, so its 1.3 s cost frames but no waiting.
//
// Counters: `requests`, the web requests of the sign-in (from the game's --log-file), and
// `requests_after`, those made after it until the game quit; `load_avg`, the machine's one-minute
// load average at the end. Each case lists its requests once on standard error. The machine may
// be shared: pin the benchmark (taskset -c N) and repeat.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct StartResult {
  bool reachedMenu = false;
  double seconds = 0;
  std::string output;
};

// Runs the game once; the clock stops when it prints that the main menu is up.
StartResult StartGame(const fs::path& dataDir, const fs::path& logFile) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string executable = GOLF_EXECUTABLE, data = dataDir.string(), log = logFile.string();
  std::vector<char*> argv = {executable.data(), const_cast<char*>("--headless"), const_cast<char*>("--data"),
                             data.data(), const_cast<char*>("--log-file"), log.data(), nullptr};
  StartResult result;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return result;
  }
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    result.output.append(buffer, static_cast<size_t>(n));
    if (!result.reachedMenu && result.output.find("Signed in as") != std::string::npos) {
      result.reachedMenu = true;
      result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.reachedMenu = result.reachedMenu && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

struct Requests {
  std::vector<std::string> signIn;      // up to the end of the sign-in ("Login successfull")
  std::vector<std::string> afterwards;  // by what the sign-in starts, until the game quits
};

// The web requests of one start, in order, from the debug lines of the log file; a GraphQL request
// is told apart by the operation the info line before it logged.
Requests RequestsOf(const fs::path& logFile) {
  Requests requests;
  std::ifstream in(logFile);
  std::string pendingQuery;
  bool signedIn = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("[info] Login successfull") != std::string::npos) signedIn = true;
    if (auto at = line.find(">>> Request: "); at != std::string::npos) pendingQuery = line.substr(at + 13, 60);
    if (auto at = line.find("[debug] HTTP "); at != std::string::npos) {
      std::string request = line.substr(at + 13);
      if (request.ends_with("/graphql")) request += "  " + pendingQuery;
      (signedIn ? requests.afterwards : requests.signIn).push_back(request);
    }
  }
  return requests;
}

void List(const char* what, const Requests& requests) {
  std::cerr << what << ": " << requests.signIn.size() << " web requests to sign in\n";
  for (const auto& r : requests.signIn) std::cerr << "  " << r << "\n";
  std::cerr << "and " << requests.afterwards.size() << " after it\n";
  for (const auto& r : requests.afterwards) std::cerr << "  " << r << "\n";
}

double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

struct Folder {
  fs::path path;
  Folder() {
    char pattern[] = "/tmp/golf-startup-bench-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { fs::remove_all(path); }
};

void RunStarts(benchmark::State& state, bool keepIdentity) {
  Folder folder;
  const fs::path data = folder.path / "data", log = folder.path / "golf.log";
  // A second start needs the identity and consent of a first one.
  if (keepIdentity && !StartGame(data, log).reachedMenu) {
    state.SkipWithError("the priming start did not reach the main menu");
    return;
  }
  Requests requests;
  for (auto _ : state) {
    if (!keepIdentity) fs::remove_all(data);
    fs::remove(log);
    const StartResult run = StartGame(data, log);
    if (!run.reachedMenu) {
      state.SkipWithError(("the game did not reach the main menu: " + run.output).c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    requests = RequestsOf(log);
  }
  static bool listed[2] = {false, false};
  if (!std::exchange(listed[keepIdentity], true)) List(keepIdentity ? "Second start" : "First start", requests);
  state.counters["requests"] = static_cast<double>(requests.signIn.size());
  state.counters["requests_after"] = static_cast<double>(requests.afterwards.size());
  state.counters["load_avg"] = LoadAverage();
}

void BM_StartToMainMenu_FreshData(benchmark::State& state) { RunStarts(state, false); }
void BM_StartToMainMenu_SecondStart(benchmark::State& state) { RunStarts(state, true); }

BENCHMARK(BM_StartToMainMenu_FreshData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(BM_StartToMainMenu_SecondStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
