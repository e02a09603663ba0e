/*
 * Sends one UDP datagram and waits for one reply, either blocking the caller or on a detached
 * worker thread. The asynchronous form runs the blocking one on the worker, which leaves its reply
 * or exception in a shared outcome. A per-frame hook on the main thread finds finished outcomes
 * and completes their tasks. The list of running exchanges belongs to the main thread alone; only
 * the outcome is shared, under its mutex.
 */
#include "engine/net/udp_exchange.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/engine.h"

namespace engine {

namespace {
// Owns the descriptor, so each throw after opening still closes it. Copying is deleted because two
// owners would close it twice.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Reads errno, so call it directly after the failed system call.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// What a worker thread hands back. Shared with the thread, so an engine that goes away while an
// exchange runs neither waits for it nor leaves it writing into freed memory.
struct ExchangeOutcome {
  // Guards the fields below until done is set. The worker writes nothing after that, so Poll can
  // then take the reply without the lock.
  std::mutex mutex;
  bool done = false;
  std::vector<uint8_t> reply;
  std::exception_ptr failure;
};

// The exchanges running on worker threads, checked once per frame from the main thread.
class UdpExchanges : public EngineService {
 public:
  UdpExchanges() : hook_(Engine::Current().AddHook(FrameStage::PreUpdate, [this] { Poll(); })) {}
  ~UdpExchanges() override {
    if (auto* engine = Engine::TryCurrent()) engine->RemoveHook(hook_);
  }

  Task<std::vector<uint8_t>> Start(std::string host, int port, std::vector<uint8_t> request, int receiveTimeoutMs) {
    auto outcome = std::make_shared<ExchangeOutcome>();
    std::thread([outcome, host = std::move(host), port, request = std::move(request), receiveTimeoutMs] {
      std::vector<uint8_t> reply;
      std::exception_ptr failure;
      try {
        reply = UdpExchange(host, port, request, receiveTimeoutMs);
      } catch (...) {
        // An exception leaving a thread function would terminate the program, so it is carried to
        // the main thread instead.
        failure = std::current_exception();
      }
      std::lock_guard lock(outcome->mutex);
      outcome->reply = std::move(reply);
      outcome->failure = failure;
      // Set under the same lock as the reply and the failure, so whoever sees done also sees both.
      outcome->done = true;
    }).detach();
    running_.push_back({outcome, {}});
    return running_.back().completion.GetTask();
  }

 private:
  struct Running {
    std::shared_ptr<ExchangeOutcome> outcome;
    TaskCompletionSource<std::vector<uint8_t>> completion;
  };

  void Poll() {
    // Collect first: completing a task resumes game code, which may start another exchange.
    std::vector<Running> finished;
    for (auto it = running_.begin(); it != running_.end();) {
      bool done = false;
      {
        std::lock_guard lock(it->outcome->mutex);
        done = it->outcome->done;
      }
      if (done) {
        finished.push_back(std::move(*it));
        // The entry was moved out first; erasing from a list leaves the other iterators valid and
        // returns the next one.
        it = running_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& f : finished) {
      if (f.outcome->failure) {
        f.completion.TrySetException(f.outcome->failure);
      } else {
        f.completion.TrySetResult(std::move(f.outcome->reply));
      }
    }
  }

  HookId hook_;
  std::list<Running> running_;
};
}  // namespace

std::vector<uint8_t> UdpExchange(const std::string& host, int port, const std::vector<uint8_t>& request,
                                 int receiveTimeoutMs) {
  addrinfo hints{};
  // Accepts IPv4 or IPv6; the socket below takes its family from the address found.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0 || !found) {
    throw std::runtime_error("Cannot resolve " + host + ": " + gai_strerror(rc));
  }
  // Frees the whole list on every exit; found points into it and stays usable until then.
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);

  Socket socket(::socket(found->ai_family, found->ai_socktype, found->ai_protocol));
  if (socket.fd() < 0) Fail("socket");
  // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000. Zero would make
  // recv wait without limit.
  timeval timeout{receiveTimeoutMs / 1000, (receiveTimeoutMs % 1000) * 1000};
  if (setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) Fail("setsockopt");
  // On a UDP socket this sends nothing; it fixes the peer, so recv takes datagrams from that
  // address only.
  if (connect(socket.fd(), found->ai_addr, found->ai_addrlen) != 0) Fail("connect " + host);
  if (send(socket.fd(), request.data(), request.size(), 0) < 0) Fail("send to " + host);

  // A longer datagram is cut to 2048 bytes; an empty one gives an empty reply, not an error.
  std::vector<uint8_t> reply(2048);
  ssize_t received = recv(socket.fd(), reply.data(), reply.size(), 0);
  if (received < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) throw std::runtime_error("No reply from " + host + " within the time-out");
    Fail("recv from " + host);
  }
  reply.resize(static_cast<size_t>(received));
  return reply;
}

Task<std::vector<uint8_t>> UdpExchangeAsync(std::string host, int port, std::vector<uint8_t> request,
                                            int receiveTimeoutMs) {
  return Engine::Current().Service<UdpExchanges>().Start(std::move(host), port, std::move(request), receiveTimeoutMs);
}

}  // namespace engine
