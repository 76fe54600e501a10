// The browser's side of the network service: transfers go through the page's fetch
// (emscripten_fetch) with the desktop's address rules, body cap and time-out. There are no
// threads in the page, so what the desktop's worker does with a body runs on the frame
// thread in Poll. The browser follows redirects itself: only the first address passes
// CheckFetchAddress, and a page served over HTTPS refuses any hop to plain HTTP on its own.
#include <emscripten/fetch.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/fetch_address.h"
#include "engine/net/net_service.h"
#include "engine/net/network.h"
#include "engine/text/utf8.h"

namespace tb {
namespace {

// Closing aborts a transfer still running, and an abort may still call back: the callbacks
// find no transfer then.
void Close(emscripten_fetch_t* fetch) {
  fetch->userData = nullptr;
  emscripten_fetch_close(fetch);
}

}  // namespace

struct NetService::Impl {
  // What the fetch's callbacks write; Poll reads it.
  struct Transfer {
    HttpRequestId id = 0;
    HttpClient::Work work;
    HttpClient::Done done;
    std::string url;
    size_t cap = 0;
    emscripten_fetch_t* fetch = nullptr;
    bool ended = false;
    bool overCap = false;
    long status = 0;
    std::string body;
    std::string error;
  };

  explicit Impl(const NetServiceOptions& o) : options(o) {}

  const NetServiceOptions options;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> live;
  std::vector<HttpRequestId> order;  // in the order they ended
  HttpRequestId nextId = 1;
  bool delivering = false;
  uint64_t transfers = 0;

  static void Ended(emscripten_fetch_t* fetch);
  static void Progress(emscripten_fetch_t* fetch);
};

void NetService::Impl::Ended(emscripten_fetch_t* fetch) {
  auto* t = static_cast<Transfer*>(fetch->userData);
  if (!t || t->ended) return;
  t->ended = true;
  t->status = fetch->status;
  if (fetch->status == 0) {
    t->error = "no answer (a network error, a time-out, or refused by the browser)";
  } else if (fetch->numBytes > t->cap) {
    t->overCap = true;
  } else if (fetch->status >= 200 && fetch->status < 300) {
    t->body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  }
}

void NetService::Impl::Progress(emscripten_fetch_t* fetch) {
  auto* t = static_cast<Transfer*>(fetch->userData);
  if (!t || t->ended) return;
  // Counted on what arrives, so a lying or missing Content-Length is no way around it.
  if (fetch->totalBytes > t->cap || fetch->dataOffset + fetch->numBytes > t->cap) {
    t->ended = true;
    t->overCap = true;
    t->status = fetch->status;
  }
}

NetService::NetService(NetServiceOptions options)
    : _options(std::move(options)), _impl(std::make_unique<Impl>(_options)) {}

NetService::~NetService() {
  for (auto& [id, t] : _impl->live) {
    if (t->fetch) Close(t->fetch);
  }
  ForgetIfCurrent(this);
}

HttpRequestId NetService::Start(std::string_view url, const HttpOptions& options,
                                HttpClient::Work work, HttpClient::Done done) {
  Impl& impl = *_impl;
  HttpRequestId id = impl.nextId++;
  auto t = std::make_unique<Impl::Transfer>();
  t->id = id;
  t->work = std::move(work);
  t->done = std::move(done);
  t->url = std::string(url);
  t->cap = options.maxBodyBytes;
  Impl::Transfer& transfer = *t;
  impl.live.emplace(id, std::move(t));

  auto fail = [&](std::string error) {
    transfer.ended = true;
    transfer.error = std::move(error);
    impl.order.push_back(id);
    return id;
  };
  if (!Network::Enabled()) return fail("the network is switched off");
  FetchAddress address = CheckFetchAddress(url, _options.allowLoopback);
  if (!address.allowed) return fail("address refused: " + address.reason);
  transfer.url = address.url;

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs =
      static_cast<unsigned long>(options.totalTimeoutMs > 0 ? options.totalTimeoutMs : 1);
  attr.userData = &transfer;
  attr.onsuccess = &Impl::Ended;
  attr.onerror = &Impl::Ended;
  attr.onprogress = &Impl::Progress;
  transfer.fetch = emscripten_fetch(&attr, transfer.url.c_str());
  if (!transfer.fetch) return fail("could not start the transfer");
  ++impl.transfers;
  return id;
}

void NetService::Cancel(HttpRequestId id) {
  Impl& impl = *_impl;
  auto it = impl.live.find(id);
  if (it == impl.live.end()) return;
  if (it->second->fetch) Close(it->second->fetch);
  impl.live.erase(it);
}

void NetService::Poll() {
  Impl& impl = *_impl;
  if (impl.delivering) return;  // a callback polling again would deliver out of order
  // Transfers that ended since the last poll join those that failed at Start.
  for (auto& [id, t] : impl.live) {
    if (t->ended && t->fetch) {
      Close(t->fetch);
      t->fetch = nullptr;
      impl.order.push_back(id);
    }
  }
  if (impl.order.empty()) return;
  std::vector<HttpRequestId> batch = std::move(impl.order);
  impl.order.clear();
  impl.delivering = true;
  for (HttpRequestId id : batch) {
    auto it = impl.live.find(id);
    if (it == impl.live.end()) continue;  // cancelled meanwhile
    std::unique_ptr<Impl::Transfer> t = std::move(it->second);
    impl.live.erase(it);
    HttpClient::Outcome outcome;
    std::string error = t->error;
    if (error.empty() && t->overCap) {
      error = "body larger than " + std::to_string(t->cap) + " bytes";
    } else if (error.empty() && (t->status < 200 || t->status >= 300)) {
      error = "HTTP status " + std::to_string(t->status);
    }
    outcome.result.ok = error.empty();
    outcome.result.status = t->status;
    outcome.result.url = t->url;
    outcome.result.error = std::move(error);
    // A failed transfer hands on no partial body: nothing half-read reaches a parser.
    if (outcome.result.ok) outcome.body = std::move(t->body);
    if (t->work) t->work(outcome);
    if (!outcome.result.ok) {
      Log::Error("HTTP GET " + StripControlCharacters(outcome.result.url) +
                 " failed: " + StripControlCharacters(outcome.result.error));
    }
    if (t->done) t->done(outcome);
  }
  impl.delivering = false;
}

size_t NetService::Pending() const {
  return _impl->live.size();
}

NetService::Counts NetService::Count() const {
  // The browser opens and keeps its connections itself.
  return {_impl->transfers, 0, 0};
}

}  // namespace tb
