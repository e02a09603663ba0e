#include "service/http_listener.h"

#include <openssl/ssl.h>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <array>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "service/http_request_reading.h"

namespace golf::service {
namespace {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;
using ErrorCode = boost::system::error_code;

// After a refusal the client may still be sending; reading (and dropping) what arrives for a while
// before closing keeps the kernel from resetting the connection before the client has read the
// answer.
constexpr std::chrono::milliseconds kLingerTime{1000};
// A client that asked to close gets this long to take part in the TLS close.
constexpr std::chrono::milliseconds kCloseTime{1000};
constexpr std::size_t kReadChunk = 16 * 1024;
constexpr std::size_t kFirstRead = 1024;

std::string MessageBody(const std::string& message) { return "{\"message\":\"" + message + "\"}"; }

}  // namespace

class HttpConnection;

// Everything the listener and its connections share.
struct ListenerCore {
  // Declared first so they outlive everything a connection may still touch while it ends.
  std::mutex mutex;
  std::condition_variable changed;
  std::map<HttpConnection*, std::weak_ptr<HttpConnection>> connections;
  bool started = false;
  bool stopping = false;
  bool stopped = false;

  HttpListenerSettings settings;
  HttpHandler handler;
  net::io_context io;
  ssl::context tls{ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  net::steady_timer acceptRetry{io};
  std::optional<net::thread_pool> workers;
  std::optional<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
  std::vector<std::thread> threads;
  int port = 0;

  void Accept();
  void Add(const std::shared_ptr<HttpConnection>& connection);
  void Remove(HttpConnection* connection);
};

struct HttpListener::Impl : ListenerCore {};

// One client connection, driven on its own strand: handshake, then request after request, each read
// with its own deadline, handled on a worker, and answered before the next one is read.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  // The read buffer holds at most a whole header and one read beyond it: bodies go to the request
  // as they are parsed.
  HttpConnection(tcp::socket socket, ListenerCore& owner)
      : stream_(std::move(socket), owner.tls), owner_(owner), buffer_(owner.settings.maxHeaderBytes + kReadChunk) {}
  ~HttpConnection() { owner_.Remove(this); }

  void Run() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Handshake(); });
  }

  // Ends the connection once its current answer (if any) is written; one waiting for a request is
  // closed at once.
  void Close() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] {
      self->closing_ = true;
      if (!self->answering_) self->Lowest().cancel();
    });
  }

 private:
  beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }

  void Handshake() {
    Lowest().expires_after(owner_.settings.handshakeTimeout);
    stream_.async_handshake(ssl::stream_base::server, [self = shared_from_this()](const ErrorCode& ec) {
      if (ec) return self->End();
      if (const char* name = SSL_get_servername(self->stream_.native_handle(), TLSEXT_NAMETYPE_host_name)) {
        self->serverName_ = name;
      }
      self->AwaitRequest();
    });
  }

  // Waits (up to the keep-alive time) for the first bytes of the next request, unless they came
  // with the previous one.
  void AwaitRequest() {
    if (closing_) return Shutdown();
    parser_.emplace();
    ApplyLimits(*parser_, owner_.settings);
    if (buffer_.size() > 0) return ReadHeader();
    // An idle connection keeps no buffer beyond the first bytes it waits for.
    buffer_.shrink_to_fit();
    Lowest().expires_after(owner_.settings.keepAliveTimeout);
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this()](const ErrorCode& ec, std::size_t n) {
                              if (ec) return self->End();
                              self->buffer_.commit(n);
                              self->ReadHeader();
                            });
  }

  void ReadHeader() {
    Lowest().expires_after(owner_.settings.headerTimeout);
    http::async_read_header(stream_, buffer_, *parser_, [self = shared_from_this()](const ErrorCode& ec, std::size_t) {
      if (ec) return self->Refuse(ec);
      if (self->closing_) return self->End();
      if (self->parser_->is_done()) return self->Handle();
      if (beast::iequals(self->parser_->get()[http::field::expect], "100-continue")) return self->Continue();
      self->ReadBody();
    });
  }

  void Continue() {
    auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
    Lowest().expires_after(owner_.settings.writeTimeout);
    http::async_write(stream_, *interim, [self = shared_from_this(), interim](const ErrorCode& ec, std::size_t) {
      if (ec) return self->End();
      self->ReadBody();
    });
  }

  void ReadBody() {
    Lowest().expires_after(owner_.settings.bodyTimeout);
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](const ErrorCode& ec, std::size_t) {
      if (ec) return self->Refuse(ec);
      if (self->closing_) return self->End();
      self->Handle();
    });
  }

  void Handle() {
    answering_ = true;
    Lowest().expires_never();
    auto& message = parser_->get();
    keepAlive_ = message.keep_alive();
    head_ = message.method() == http::verb::head;
    auto request = std::make_shared<HttpRequest>(ToHttpRequest(message, serverName_));
    parser_.reset();
    net::post(*owner_.workers, [self = shared_from_this(), request] {
      HttpAnswer answer;
      try {
        answer = self->owner_.handler(*request);
      } catch (const std::exception& e) {
        engine::Debug::LogError("golf-service: " + request->method + " " + request->path + " failed: " + e.what());
        answer = {500, "application/json", MessageBody("Internal error"), {}};
      }
      net::post(self->stream_.get_executor(),
                [self, answer = std::move(answer)]() mutable { self->Answer(std::move(answer), false); });
    });
  }

  // Writes an answer; after a refusal the connection closes however the client asked.
  void Answer(HttpAnswer answer, bool refusal) {
    answering_ = true;
    auto response = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(answer.status), 11);
    if (!answer.contentType.empty()) response->set(http::field::content_type, answer.contentType);
    for (const auto& [name, value] : answer.headers) response->insert(name, value);
    const bool keepAlive = keepAlive_ && !refusal && !closing_;
    response->keep_alive(keepAlive);
    if (head_) {
      response->set(http::field::content_length, std::to_string(answer.body.size()));
    } else {
      response->body() = std::move(answer.body);
      response->prepare_payload();
    }
    Lowest().expires_after(owner_.settings.writeTimeout);
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response, keepAlive, refusal](const ErrorCode& ec, std::size_t) {
                        self->answering_ = false;
                        if (ec) return self->End();
                        if (refusal) return self->Linger();
                        if (!keepAlive) return self->Shutdown();
                        self->AwaitRequest();
                      });
  }

  // A request that cannot be read to its end: refused with an answer when the fault is the
  // client's message, closed silently when the connection itself failed or timed out.
  void Refuse(const ErrorCode& ec) {
    if (closing_ || ec.category() != http::make_error_code(http::error::body_limit).category() ||
        ec == http::error::end_of_stream || ec == http::error::partial_message) {
      return End();
    }
    keepAlive_ = false;
    head_ = false;
    if (ec == http::error::body_limit) {
      return Answer({413, "application/json", MessageBody("The request body is larger than the service accepts"), {}}, true);
    }
    if (ec == http::error::header_limit) {
      return Answer({431, "application/json", MessageBody("The request header is larger than the service accepts"), {}},
                    true);
    }
    Answer({400, "application/json", MessageBody("Malformed request"), {}}, true);
  }

  // Sends the end of the stream, then drops whatever still arrives for a short while.
  void Linger() {
    ErrorCode ignored;
    Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
    Lowest().expires_after(kLingerTime);
    Drain();
  }

  void Drain() {
    Lowest().async_read_some(net::buffer(drain_), [self = shared_from_this()](const ErrorCode& ec, std::size_t) {
      if (ec) return self->End();
      self->Drain();
    });
  }

  void Shutdown() {
    Lowest().expires_after(kCloseTime);
    stream_.async_shutdown([self = shared_from_this()](const ErrorCode&) { self->End(); });
  }

  void End() {
    ErrorCode ignored;
    Lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
    Lowest().close();
  }

  beast::ssl_stream<beast::tcp_stream> stream_;
  ListenerCore& owner_;
  beast::flat_buffer buffer_;
  std::optional<RequestParser> parser_;
  std::string serverName_;
  std::array<char, 4096> drain_{};
  bool keepAlive_ = true;
  bool head_ = false;
  bool answering_ = false;
  bool closing_ = false;
};

void ListenerCore::Accept() {
  acceptor.async_accept(net::make_strand(io), [this](const ErrorCode& ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
    if (ec) {
      // Out of file descriptors, typically: try again shortly instead of spinning.
      acceptRetry.expires_after(std::chrono::milliseconds(50));
      acceptRetry.async_wait([this](const ErrorCode& waitError) {
        if (!waitError) Accept();
      });
      return;
    }
    ErrorCode ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    auto connection = std::make_shared<HttpConnection>(std::move(socket), *this);
    Add(connection);
    connection->Run();
    Accept();
  });
}

void ListenerCore::Add(const std::shared_ptr<HttpConnection>& connection) {
  bool close = false;
  {
    std::lock_guard lock(mutex);
    connections[connection.get()] = connection;
    close = stopping;
  }
  if (close) connection->Close();
}

void ListenerCore::Remove(HttpConnection* connection) {
  std::lock_guard lock(mutex);
  connections.erase(connection);
  changed.notify_all();
}

HttpListener::HttpListener(HttpListenerSettings settings, X509* certificate, EVP_PKEY* privateKey, HttpHandler handler)
    : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.settings = std::move(settings);
  s.handler = std::move(handler);
  if (s.settings.ioThreads < 1 || s.settings.workerThreads < 1) throw std::runtime_error("the listener needs threads");
  SSL_CTX* ctx = s.tls.native_handle();
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  // Idle connections keep no TLS record buffers, so thousands of them stay cheap.
  SSL_CTX_set_mode(ctx, SSL_MODE_RELEASE_BUFFERS);
  if (SSL_CTX_use_certificate(ctx, certificate) != 1 || SSL_CTX_use_PrivateKey(ctx, privateKey) != 1 ||
      SSL_CTX_check_private_key(ctx) != 1) {
    throw std::runtime_error("the TLS listener could not use its certificate and key");
  }
  ErrorCode ec;
  const auto address = net::ip::make_address(s.settings.address, ec);
  if (ec) throw std::runtime_error("not an IP address: " + s.settings.address);
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(s.settings.port));
  s.acceptor.open(endpoint.protocol(), ec);
  if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) s.acceptor.bind(endpoint, ec);
  if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    throw std::runtime_error("cannot listen on " + s.settings.address + ":" + std::to_string(s.settings.port) + ": " +
                             ec.message());
  }
  s.port = s.acceptor.local_endpoint().port();
}

HttpListener::~HttpListener() { Stop(); }

int HttpListener::Port() const { return impl_->port; }

void HttpListener::Start() {
  Impl& s = *impl_;
  {
    std::lock_guard lock(s.mutex);
    if (s.started || s.stopping) return;
    s.started = true;
  }
  s.workers.emplace(s.settings.workerThreads);
  s.keepRunning.emplace(s.io.get_executor());
  net::post(s.io, [&s] { s.Accept(); });
  for (std::size_t i = 0; i < s.settings.ioThreads; ++i) s.threads.emplace_back([&s] { s.io.run(); });
}

void HttpListener::Stop() {
  Impl& s = *impl_;
  std::vector<std::shared_ptr<HttpConnection>> open;
  {
    std::unique_lock lock(s.mutex);
    if (s.stopping) {
      s.changed.wait(lock, [&s] { return s.stopped; });
      return;
    }
    s.stopping = true;
    for (auto& [raw, weak] : s.connections) {
      if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
  }
  if (s.started) {
    net::post(s.io, [&s] {
      ErrorCode ignored;
      s.acceptor.close(ignored);
      s.acceptRetry.cancel();
    });
    for (auto& connection : open) connection->Close();
    open.clear();
    {
      std::unique_lock lock(s.mutex);
      s.changed.wait(lock, [&s] { return s.connections.empty(); });
    }
    s.keepRunning.reset();
    s.io.stop();
    for (auto& thread : s.threads) thread.join();
    s.workers->join();
    // The posted close may not have run before the threads stopped; an open acceptor would let the
    // kernel take connections that nobody answers until the listener is destroyed.
    ErrorCode ignored;
    s.acceptor.close(ignored);
  } else {
    ErrorCode ignored;
    s.acceptor.close(ignored);
  }
  std::lock_guard lock(s.mutex);
  s.stopped = true;
  s.changed.notify_all();
}

void HttpListener::Wait() {
  Impl& s = *impl_;
  std::unique_lock lock(s.mutex);
  s.changed.wait(lock, [&s] { return s.stopped; });
}

}  // namespace golf::service
