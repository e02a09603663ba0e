/*
 * Opens one loopback TCP connection, optionally wraps it in TLS, and cuts the bytes that come back
 * into HTTP answers. Once StartTls has set ssl_, sending and receiving go through it; before that
 * they use the bare socket. Receive appends to received_, and ReadAnswer calls it until a whole
 * answer is there, then removes just that answer from the front. ClosedWithin reads the socket
 * beneath TLS and discards what it gets, so it belongs at the end of a connection's use.
 */
#include "tests/service/raw_tls_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace golf::service::test {

RawTlsConnection::RawTlsConnection(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd_);
    // -1 is the mark for no connection: Connected and StartTls test it, and the destructor then
    // has nothing to close.
    fd_ = -1;
  }
}

RawTlsConnection::~RawTlsConnection() {
  // SSL_set_fd does not hand the descriptor over to OpenSSL, so it is closed separately below.
  if (ssl_) SSL_free(ssl_);
  if (ctx_) SSL_CTX_free(ctx_);
  if (fd_ >= 0) ::close(fd_);
}

bool RawTlsConnection::StartTls(const std::string& serverName, const std::string& certificatePem) {
  if (fd_ < 0) return false;
  ctx_ = SSL_CTX_new(TLS_client_method());
  BIO* bio = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  // The context made above stays in ctx_, and the destructor frees it on this path too.
  if (!cert) return false;
  X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx_), cert);
  // The store holds its own reference to the certificate, so this one can be released.
  X509_free(cert);
  SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
  ssl_ = SSL_new(ctx_);
  SSL_set_tlsext_host_name(ssl_, serverName.c_str());
  // The call above only tells the server which name is wanted; this one makes the handshake fail
  // when the certificate does not cover that name.
  SSL_set1_host(ssl_, serverName.c_str());
  SSL_set_fd(ssl_, fd_);
  return SSL_connect(ssl_) == 1;
}

bool RawTlsConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a send to a closed peer into an error return; otherwise SIGPIPE could end
    // the test program. A short send is continued by the loop from where it stopped.
    const int n = ssl_ ? SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()))
                       : static_cast<int>(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool RawTlsConnection::Readable(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (true) {
    // Bytes OpenSSL has already decrypted are no longer in the socket, so poll would not report
    // them.
    if (!received_.empty() || (ssl_ && SSL_pending(ssl_) > 0)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    // The wait is held at 0 or above, because a negative timeout makes poll wait for ever.
    if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count()))) <= 0) return false;
    if (!ssl_) return true;
    // TLS records that carry no data (session tickets after the handshake) do not count.
    const int flags = ::fcntl(fd_, F_GETFL);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    char byte;
    // The peek makes OpenSSL process the waiting records without consuming application data. The
    // socket is non-blocking for this call, so a record without data ends in WANT_READ instead of
    // a hang, and the loop waits out the remaining time.
    const int n = SSL_peek(ssl_, &byte, 1);
    const int error = n > 0 ? SSL_ERROR_NONE : SSL_get_error(ssl_, n);
    ::fcntl(fd_, F_SETFL, flags);
    // Any other outcome counts as readable, including the end of the connection or a TLS failure.
    if (error != SSL_ERROR_WANT_READ) return true;
  }
}

bool RawTlsConnection::Receive(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (!(ssl_ && SSL_pending(ssl_) > 0)) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count()))) <= 0) return false;
  }
  char buffer[16384];
  const int n = ssl_ ? SSL_read(ssl_, buffer, sizeof buffer) : static_cast<int>(::recv(fd_, buffer, sizeof buffer, 0));
  if (n <= 0) return false;
  received_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

RawAnswer RawTlsConnection::ReadAnswer(std::chrono::milliseconds wait, bool answersHead) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::size_t headerEnd;
  while ((headerEnd = received_.find("\r\n\r\n")) == std::string::npos) {
    if (!Receive(deadline)) return {};
  }
  RawAnswer answer;
  const std::string head = received_.substr(0, headerEnd);
  std::size_t lineEnd = head.find("\r\n");
  const std::string statusLine = head.substr(0, lineEnd);
  const auto space = statusLine.find(' ');
  if (space == std::string::npos) return {};
  const int status = std::atoi(statusLine.c_str() + space + 1);
  // lineEnd points at the CRLF before the next header. For "HTTP/1.1 200 OK" it is 15, so the
  // first header starts at 17; after the last header, next is npos and the loop ends.
  while (lineEnd != std::string::npos && lineEnd < head.size()) {
    const std::size_t next = head.find("\r\n", lineEnd + 2);
    const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      answer.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
    }
    lineEnd = next;
  }
  // An answer to HEAD may state the length of a body that is not sent, and waiting for it would
  // run into the deadline.
  const std::size_t length = !answersHead && answer.headers.count("content-length")
                                 ? std::stoul(answer.headers["content-length"])
                                 : std::size_t{0};
  while (received_.size() < headerEnd + 4 + length) {
    if (!Receive(deadline)) return {};
  }
  // The status is filled in only once the whole body is there, so an incomplete answer is returned
  // with status 0.
  answer.status = status;
  answer.body = received_.substr(headerEnd + 4, length);
  received_.erase(0, headerEnd + 4 + length);
  return answer;
}

bool RawTlsConnection::ClosedWithin(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd_, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // At least 1 ms is waited, so the last fraction of a millisecond does not become a busy loop.
    // A timeout goes back to the loop condition, which decides.
    if (::poll(&p, 1, static_cast<int>(std::max<long long>(1, left.count()))) <= 0) continue;
    char buffer[4096];
    const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
    // Zero is an orderly end and a negative value an error such as a reset; both count as closed.
    // A TLS closing alert is merely bytes at this level, so the TCP connection itself has to end.
    if (n <= 0) return true;  // the raw bytes are dropped: only the end matters here
  }
  return false;
}

}  // namespace golf::service::test
