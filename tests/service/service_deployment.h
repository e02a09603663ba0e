#pragma once
// Several golf-service processes on one database, set up the way docs/service-deployment.md
// describes: the schema migrated first, one data folder per process holding copies of one
// template folder's settings, and the template's master key and TLS certificate given to every
// process by option.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "service/service_config.h"
#include "tests/service/service_process.h"

namespace golf::service::test {

class ServiceDeployment {
 public:
  // databaseUrl empty: each process on the SQLite file of its own data folder.
  ServiceDeployment(std::filesystem::path scratch, std::string databaseUrl, int processes);

  int Processes() const { return static_cast<int>(processes_.size()); }
  ServiceProcess& Process(int index) { return *processes_.at(static_cast<std::size_t>(index)); }
  int Port(int index) const { return processes_.at(static_cast<std::size_t>(index))->Port(); }
  const std::string& CertificatePem() const { return certificatePem_; }
  const ServiceConfig& Config() const { return config_; }
  // Starts the process of that index again (after it ended), on its data folder.
  void Restart(int index);
  // A moderator account, added with `golf-service user add` on the template folder.
  void AddModerator(const std::string& login, const std::string& password);

 private:
  std::unique_ptr<ServiceProcess> Start(int index);
  // Runs golf-service with the arguments to its end; throws with its output when it fails.
  void RunToEnd(const std::vector<std::string>& arguments, const std::string& input = {}) const;
  // The template folder's options, before a command.
  std::vector<std::string> TemplateArguments() const;

  std::filesystem::path scratch_;
  std::string databaseUrl_;
  std::filesystem::path template_;
  std::string certificatePem_;
  ServiceConfig config_;
  std::vector<std::unique_ptr<ServiceProcess>> processes_;
};

}  // namespace golf::service::test
