#pragma once
// An HTTPS/1.1 listener that serves any request handler. A few threads run every connection
// asynchronously, so idle or slow connections hold no thread; handlers run on a separate pool of
// workers because they may block (database commits). Each connection answers its requests one at a
// time in the order they arrived (pipelining included) and keeps the connection alive unless the
// client asks otherwise.
//
//   HttpListenerSettings settings;                      // port 0 picks a free port
//   HttpListener listener(settings, certificate, key,
//                         [](const HttpRequest& r) { return HttpAnswer{200, "text/plain", r.body}; });
//   listener.Start(); ... listener.Port(); ... listener.Stop();
//
// Refusals, each followed by closing the connection: a declared Content-Length above the body limit
// gets 413 before any body byte is read; a body of any framing (chunked included) that grows past the
// limit gets 413 as soon as it does, with nothing beyond the limit kept; malformed requests get 400
// and oversized headers 431. A connection that does not finish its TLS handshake, its request header
// or its body within the set time, or stays idle longer than the keep-alive time, is closed.
#include <openssl/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "service/http_message.h"

namespace golf::service {

struct HttpListenerSettings {
  std::string address = "127.0.0.1";
  int port = 0;
  std::size_t ioThreads = 2;      // run the connections
  std::size_t workerThreads = 8;  // run the handler
  std::size_t maxBodyBytes = 256 * 1024;
  std::size_t maxHeaderBytes = 16 * 1024;
  std::chrono::milliseconds handshakeTimeout{10000};
  std::chrono::milliseconds headerTimeout{10000};  // from a request's first byte to its last header line
  std::chrono::milliseconds bodyTimeout{30000};
  std::chrono::milliseconds keepAliveTimeout{120000};  // idle between requests
  std::chrono::milliseconds writeTimeout{30000};
};

using HttpHandler = std::function<HttpAnswer(const HttpRequest&)>;

class HttpListener {
 public:
  // Binds the socket now; throws std::runtime_error when it cannot. The certificate and key are
  // referenced, not copied: they must outlive the listener.
  HttpListener(HttpListenerSettings settings, X509* certificate, EVP_PKEY* privateKey, HttpHandler handler);
  ~HttpListener();  // stops
  HttpListener(const HttpListener&) = delete;
  HttpListener& operator=(const HttpListener&) = delete;

  int Port() const;
  // Starts the threads; connections are served from now on.
  void Start();
  // Stops accepting, closes every connection that is not being answered (idle, or still sending its
  // request), lets the answers being made be written, and returns once every connection has ended.
  // Safe to call more than once.
  void Stop();
  // Blocks until Stop() has finished.
  void Wait();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace golf::service
