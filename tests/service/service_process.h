#pragma once
// A golf-service process the test (or benchmark) owns, started with the arguments given and
// ended only by its own pid. It is killed when the thread that started it ends (the kernel's
// parent-death signal), so a failed test leaves none behind: start it from a thread that lives
// as long as it should.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace golf::service::test {

class ServiceProcess {
 public:
  // Starts the executable with the input on its standard input and reads its first line; Port()
  // is 0 when that line named no port.
  ServiceProcess(const std::string& executable, const std::vector<std::string>& arguments,
                 const std::string& input = {});
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // The next line of its standard output, empty at its end.
  std::string ReadLine();
  // Sends the signal and waits for the process; its wait status.
  int Kill(int signal);
  // Waits for the process to end by itself; its wait status.
  int Wait();

  int Port() const { return port_; }
  const std::string& StartLine() const { return startLine_; }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  std::string startLine_;
  int port_ = 0;
};

}  // namespace golf::service::test
