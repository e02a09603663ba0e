/*
 * Runs the golf-service executable many times from one scratch folder: one-shot commands first
 * prepare the database and the template folder, then a serving process starts on its own copy of
 * the settings. One-shot commands go through RunToEnd, which throws unless they exit with 0, and
 * serving ones through Start, which throws when no port was announced. The index ties things
 * together: the entry at i in processes_ runs on folder p<i>, which is how Restart finds the data
 * again.
 */
#include "tests/service/service_deployment.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <stdexcept>

#include "service/file_util.h"

namespace golf::service::test {
namespace fs = std::filesystem;

ServiceDeployment::ServiceDeployment(fs::path scratch, std::string databaseUrl, int processes)
    : scratch_(std::move(scratch)), databaseUrl_(std::move(databaseUrl)), template_(scratch_ / "template") {
  if (!databaseUrl_.empty()) RunToEnd({"--database", databaseUrl_, "migrate"});
  // Opening the template folder once makes its settings, master key and certificate.
  auto settings = TemplateArguments();
  settings.push_back("client-settings");
  RunToEnd(settings);
  certificatePem_ = ReadFile(template_ / "tls" / "cert.pem");
  config_ = ServiceConfig::LoadOrCreate(template_);
  for (int i = 0; i < processes; ++i) {
    const fs::path dir = scratch_ / ("p" + std::to_string(i));
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    // The key and certificate are not copied, as Start passes the template's own paths. copy_file
    // throws when the target exists, so the scratch folder must be fresh.
    for (const char* file : {"service.json", "game-config.json"}) fs::copy_file(template_ / file, dir / file);
    fs::copy(template_ / "files", dir / "files", fs::copy_options::recursive);
    processes_.push_back(Start(i));
  }
}

std::vector<std::string> ServiceDeployment::TemplateArguments() const {
  std::vector<std::string> arguments{"--data", template_.string()};
  if (!databaseUrl_.empty()) arguments.insert(arguments.end(), {"--database", databaseUrl_});
  return arguments;
}

void ServiceDeployment::AddModerator(const std::string& login, const std::string& password) {
  auto arguments = TemplateArguments();
  arguments.insert(arguments.end(), {"user", "add", login});
  // The password travels on standard input, so it stays out of the argument list.
  RunToEnd(arguments, password + "\n");
}

void ServiceDeployment::RunToEnd(const std::vector<std::string>& arguments, const std::string& input) const {
  ServiceProcess run(GOLF_SERVICE_EXECUTABLE, arguments, input);
  // Reading to the end keeps the child from blocking on a full pipe, which would make Wait hang. A
  // blank line still holds its newline and does not end the loop.
  while (!run.ReadLine().empty()) {
  }
  const int status = run.Wait();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("golf-service " + arguments.back() + " failed (its message is on the error output)");
  }
}

std::unique_ptr<ServiceProcess> ServiceDeployment::Start(int index) {
  std::vector<std::string> arguments{"--data",          (scratch_ / ("p" + std::to_string(index))).string(),
                                     "--port",          "0",
                                     "--sntp-port",     "-1",
                                     "--master-key",    (template_ / "service.key").string(),
                                     "--tls-certificate", (template_ / "tls" / "cert.pem").string(),
                                     "--tls-key",       (template_ / "tls" / "key.pem").string()};
  if (!databaseUrl_.empty()) arguments.insert(arguments.end(), {"--database", databaseUrl_});
  auto process = std::make_unique<ServiceProcess>(GOLF_SERVICE_EXECUTABLE, arguments);
  // Throwing destroys the process object, and its destructor kills a child that is still running.
  if (process->Port() <= 0) {
    throw std::runtime_error("golf-service process " + std::to_string(index) + " did not start: " + process->StartLine());
  }
  return process;
}

// Start finishes before the old entry is replaced, so the old process object stays when it throws.
// The port may differ afterwards; ask Port again.
void ServiceDeployment::Restart(int index) { processes_.at(static_cast<std::size_t>(index)) = Start(index); }

}  // namespace golf::service::test
