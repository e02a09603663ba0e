/*
 * Starts a child process with pipes on its standard input and output, and blocks until its first
 * output line tells the port. A positive pid_ means the child has not been waited for yet; Wait
 * resets it, after which Kill, Wait and the destructor leave the process alone.
 */
#include "tests/service/service_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

namespace golf::service::test {

ServiceProcess::ServiceProcess(const std::string& executable, const std::vector<std::string>& arguments,
                               const std::string& input) {
  // Built before fork: the child may only exec.
  std::vector<std::string> argv{executable};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> args;
  // These pointers refer into argv's strings, so argv must not change from here on.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  int out[2], in[2];
  // Close-on-exec drops the child's spare pipe ends, while the dup2 copies stay open. Otherwise a
  // child could hold the write end of its own input and never see it end.
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (::pipe2(in, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    throw std::runtime_error("pipe failed");
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the program that started it
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(in[0], STDIN_FILENO);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(in[0]);
  if (pid_ < 0) {
    ::close(out[0]);
    ::close(in[1]);
    throw std::runtime_error("fork failed");
  }
  // Small inputs only (a password): they fit the pipe, so this never waits for the reader.
  if (!input.empty() && ::write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    ::close(in[1]);
    throw std::runtime_error("cannot write to golf-service's input");
  }
  ::close(in[1]);
  output_ = ::fdopen(out[0], "r");
  // A child that ends without output gives an empty line, and port_ stays 0.
  startLine_ = ReadLine();
  std::smatch m;
  if (std::regex_search(startLine_, m, std::regex("https://127\\.0\\.0\\.1:(\\d+)"))) port_ = std::stoi(m[1]);
}

ServiceProcess::~ServiceProcess() {
  if (pid_ > 0) Kill(SIGKILL);
  if (output_) std::fclose(output_);
}

std::string ServiceProcess::ReadLine() {
  char buffer[1024];
  // A line longer than 1023 characters comes back in pieces over several calls.
  if (!output_ || !std::fgets(buffer, sizeof buffer, output_)) return {};
  return buffer;
}

int ServiceProcess::Kill(int signal) {
  // Guards against kill(-1), which would signal every process this user may signal.
  if (pid_ <= 0) return 0;
  ::kill(pid_, signal);
  return Wait();
}

int ServiceProcess::Wait() {
  if (pid_ <= 0) return 0;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

}  // namespace golf::service::test
