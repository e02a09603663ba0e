#pragma once
// A connection to the service's port that sends exactly the bytes a test gives, for requests no
// ordinary client would send: TCP only, or TLS (with the service host name as SNI, trusting only
// the service's certificate) and then any bytes, read back as HTTP answers.
#include <openssl/types.h>

#include <chrono>
#include <map>
#include <string>
#include <string_view>

namespace golf::service::test {

struct RawAnswer {
  int status = 0;  // 0: the connection closed or nothing complete arrived in time
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class RawTlsConnection {
 public:
  // Connects over TCP to the loopback port; no TLS yet.
  explicit RawTlsConnection(int port);
  ~RawTlsConnection();
  RawTlsConnection(const RawTlsConnection&) = delete;
  RawTlsConnection& operator=(const RawTlsConnection&) = delete;

  bool Connected() const { return fd_ >= 0; }
  // The TLS handshake; false when it fails.
  bool StartTls(const std::string& serverName, const std::string& certificatePem);
  // Sends every byte (in one TLS record when it fits); false when the connection failed.
  bool Send(std::string_view bytes);
  // True when something (data or the end of the connection) can be read within the wait.
  bool Readable(std::chrono::milliseconds wait);
  // One HTTP answer framed by Content-Length (none follows an answer to HEAD); later answers already
  // received stay buffered.
  RawAnswer ReadAnswer(std::chrono::milliseconds wait, bool answersHead = false);
  // True when the peer ends the connection within the wait (what it sent before is dropped).
  bool ClosedWithin(std::chrono::milliseconds wait);

 private:
  // Appends what arrives within the wait; false at the end of the connection or on timeout.
  bool Receive(std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
  std::string received_;
};

}  // namespace golf::service::test
