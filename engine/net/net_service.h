#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/http_client.h"

namespace tb {

struct NetServiceOptions {
  // Plain http to loopback hosts, and connections to loopback addresses. Only tests turn
  // this on, to talk to servers of their own.
  bool allowLoopback = false;
  // A PEM file of the authorities to trust instead of the system's store (tests with a CA
  // of their own).
  std::string caFile;
  // Sent with every request; the app names itself and its version here.
  std::string userAgent;
};

// The run's one network service. Transfers run on a thread of their own through one libcurl
// multi handle and one share handle (the DNS cache, TLS sessions and the CA store are
// loaded once and kept); bodies are then worked on (decoded, parsed) on one worker thread;
// Poll, once a frame on the frame thread, only runs the callbacks of what is finished.
// Nothing the frame thread calls waits on the network: a cancel is a note to the transfer
// thread, and a resolve still running when its transfer goes is left to end by itself.
// The threads start with the first request that reaches the network, so a run that asks
// for nothing starts none and opens no socket.
// After resolution every connection is checked on the address it is about to reach
// (RefusedAddress); environment proxies are not used, since through one that check
// could not hold.
class NetService {
 public:
  explicit NetService(NetServiceOptions options = {});
  ~NetService();  // drops whatever is pending without running a callback
  NetService(const NetService&) = delete;
  NetService& operator=(const NetService&) = delete;

  // The service of the running app (or a test's); a service of its own, which nothing
  // polls unless asked, when none is installed.
  static NetService& Current();
  static void SetCurrent(NetService* service);

  HttpRequestId Start(std::string_view url, const HttpOptions& options, HttpClient::Work work,
                      HttpClient::Done done);
  void Cancel(HttpRequestId id);
  // Runs the callbacks of the requests that ended, in the order they ended. A Poll from
  // inside a callback does nothing.
  void Poll();
  size_t Pending() const;

  const NetServiceOptions& Options() const { return _options; }

  struct Counts {
    uint64_t transfers = 0;       // requests handed to the network
    uint64_t socketsOpened = 0;   // connections made
    uint64_t socketsRefused = 0;  // connections refused on their resolved address
  };
  Counts Count() const;

 private:
  // A service going away stops being the current one (net_service_current.cpp).
  static void ForgetIfCurrent(const NetService* service);

  struct Impl;
  NetServiceOptions _options;
  std::unique_ptr<Impl> _impl;
};

}  // namespace tb
