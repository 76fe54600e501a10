#pragma once

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/frame/engine.h"
#include "engine/net/http_client.h"
#include "engine/net/net_service.h"

namespace tb::testing_support {

// An HTTP server on 127.0.0.1 with an ephemeral port, serving from a thread of its own
// for as long as the object lives. Declare it before the clients that talk to it, so they
// close their connections first.
class LoopbackServer {
 public:
  LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>()) {}
  explicit LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme = "http")
      : _server(std::move(server)), _scheme(std::move(scheme)) {
    _server->set_keep_alive_timeout(1);
    _server->set_tcp_nodelay(true);
    _server->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++_hits;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    _port = _server->bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    _server->stop();
    _thread.join();
  }

  httplib::Server& Http() { return *_server; }
  std::string Url(const std::string& path) const {
    return _scheme + "://127.0.0.1:" + std::to_string(_port) + path;
  }
  std::string Origin() const { return Url(""); }
  int Port() const { return _port; }
  int Hits() const { return _hits.load(); }

 private:
  std::unique_ptr<httplib::Server> _server;
  std::string _scheme;
  int _port = 0;
  std::atomic<int> _hits{0};
  std::thread _thread;
};

// Listens on 127.0.0.1 and never accepts: the kernel completes the connection, so a client
// sends its request and then waits for an answer that never comes.
class SilentServer {
 public:
  SilentServer() {
    _fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(_fd, 4);
    socklen_t length = sizeof(address);
    getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
  }
  ~SilentServer() { close(_fd); }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }

 private:
  int _fd = -1;
  int _port = 0;
};

// The run's network service as tests want it: loopback allowed (so the servers above can
// be reached over plain http), installed as the current one for the object's life, and,
// once attached, polled by every frame of an engine as the app's is. Declare it after the
// servers it talks to, and detach it before that engine goes.
class TestNet {
 public:
  explicit TestNet(NetServiceOptions options = {true, {}, {}}) : _service(std::move(options)) {
    NetService::SetCurrent(&_service);
  }
  ~TestNet() {
    Detach();
    NetService::SetCurrent(nullptr);
  }
  TestNet(const TestNet&) = delete;
  TestNet& operator=(const TestNet&) = delete;

  void AttachTo(Engine& engine) {
    Detach();
    _engine = &engine;
    engine.SetNetwork(&_service);
  }
  void Detach() {
    if (_engine) _engine->SetNetwork(nullptr);
    _engine = nullptr;
  }
  NetService& Service() { return _service; }

 private:
  NetService _service;
  Engine* _engine = nullptr;
};

// Polls like the frame loop does, a millisecond apart, until `done` or ten seconds of
// frames; returns how many frames ran.
template <typename Done>
int PollUntil(HttpClient& client, Done done) {
  int frames = 0;
  while (!done() && frames < 10000) {
    client.Poll();
    ++frames;
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return frames;
}

inline HttpTextResult FetchText(HttpClient& client, const std::string& url) {
  std::optional<HttpTextResult> out;
  client.GetText(url, [&](const HttpTextResult& r) { out = r; });
  PollUntil(client, [&] { return out.has_value(); });
  return out.value_or(HttpTextResult{});
}

inline HttpPictureResult FetchPicture(HttpClient& client, const std::string& url) {
  std::optional<HttpPictureResult> out;
  client.GetPicture(url, [&](const HttpPictureResult& r) { out = r; });
  PollUntil(client, [&] { return out.has_value(); });
  return out.value_or(HttpPictureResult{});
}

}  // namespace tb::testing_support
