// The browser's side of HttpClient: transfers go through the page's fetch
// (emscripten_fetch), with the desktop's address rules, caps and time-outs. The browser
// follows redirects itself, so only the first address passes CheckFetchAddress; an HTTPS
// page refuses any hop to plain HTTP on its own.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/log/log.h"
#include "engine/net/fetch_address.h"
#include "engine/net/http_client.h"
#include "engine/net/network.h"
#include "engine/text/utf8.h"

namespace tb {
namespace {

enum class Kind { Text, Bytes, Picture };

// The decoder is empty until SetDefaultPictureDecoder sets it. Each client copies it at
// construction, so a later change does not reach clients that already exist.
PictureDecoder& DefaultDecoder() {
  static PictureDecoder decoder;
  return decoder;
}

// What the fetch's callbacks write; Poll reads it from the frame loop.
struct FetchState {
  size_t cap = 0;
  bool overCap = false;
  // Set by the first callback that settles the transfer. Later callbacks then leave the outcome
  // alone, and Poll may collect it.
  bool ended = false;
  long status = 0;
  std::string body;
  std::string error;
};

}  // namespace

// One request from Start to delivery. It stays at one heap address while its unique_ptr moves
// between containers, which matters because the running fetch points at its state member.
struct HttpClient::Request {
  HttpRequestId id = 0;
  Kind kind = Kind::Text;
  TextCallback onText;
  BytesCallback onBytes;
  PictureCallback onPicture;
  std::string url;
  emscripten_fetch_t* fetch = nullptr;
  FetchState state;
};

size_t HttpClient::Write(char*, size_t, size_t, void*) {
  return 0;  // the browser hands over whole bodies; see Launch
}

void HttpClient::SetDefaultPictureDecoder(PictureDecoder decoder) {
  DefaultDecoder() = std::move(decoder);
}

HttpClient::HttpClient(HttpOptions options) : _options(options), _decoder(DefaultDecoder()) {}

// Requests still running or waiting in _finished are dropped without their callbacks being called.
HttpClient::~HttpClient() {
  for (auto& [id, request] : _active) {
    if (request->fetch) emscripten_fetch_close(request->fetch);
  }
}

// The three Get methods differ only in the kind and the callback they store; Start does the rest
// and returns an id even when the request fails at once.
HttpRequestId HttpClient::GetText(std::string_view url, TextCallback done) {
  auto request = std::make_unique<Request>();
  request->kind = Kind::Text;
  request->onText = std::move(done);
  return Start(url, std::move(request));
}

HttpRequestId HttpClient::GetBytes(std::string_view url, BytesCallback done) {
  auto request = std::make_unique<Request>();
  request->kind = Kind::Bytes;
  request->onBytes = std::move(done);
  return Start(url, std::move(request));
}

HttpRequestId HttpClient::GetPicture(std::string_view url, PictureCallback done) {
  auto request = std::make_unique<Request>();
  request->kind = Kind::Picture;
  request->onPicture = std::move(done);
  return Start(url, std::move(request));
}

// A failure in here is queued through Fail rather than reported on the spot, so the caller holds
// the id before its callback runs from Poll.
HttpRequestId HttpClient::Start(std::string_view url, std::unique_ptr<Request> request) {
  HttpRequestId id = _nextId++;
  request->id = id;
  request->state.cap = _options.maxBodyBytes;
  if (!Network::Enabled()) {
    Fail(std::move(request), id, std::string(url), "the network is switched off");
    return id;
  }
  FetchAddress address = CheckFetchAddress(url);
  if (!address.allowed) {
    Fail(std::move(request), id, std::string(url), "address refused: " + address.reason);
    return id;
  }
  // From here on the address is the one the check returned; the refusals above report the caller's
  // own spelling.
  request->url = address.url;
  std::string error;
  if (!Launch(*request, &error)) {
    Fail(std::move(request), id, address.url, error);
    return id;
  }
  _active.emplace(id, std::move(request));
  return id;
}

namespace {

// The fetch's callbacks only note the outcome; Poll hands it on from the frame loop.
void Ended(emscripten_fetch_t* fetch) {
  auto* request = static_cast<FetchState*>(fetch->userData);
  // Progress may have ended the transfer at the cap already, and that verdict must stand.
  if (!request || request->ended) return;
  request->ended = true;
  request->status = fetch->status;
  // The order matters: status 0 means no HTTP answer, then size is judged, then success. A small
  // 404 page passes through all three, leaves the body empty and gets its error text in Poll.
  if (fetch->status == 0) {
    request->error = "no answer (network error, time-out or refused by the browser)";
  } else if (fetch->numBytes > request->cap) {
    request->overCap = true;
  } else if (fetch->status >= 200 && fetch->status < 300) {
    // Copied because closing the fetch, which Poll does before delivery, frees its data.
    request->body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  }
}

void Progress(emscripten_fetch_t* fetch) {
  auto* request = static_cast<FetchState*>(fetch->userData);
  if (!request || request->ended) return;
  // A lying or missing Content-Length is no way around the cap.
  if (fetch->totalBytes > request->cap || fetch->dataOffset + fetch->numBytes > request->cap) {
    // This only marks the transfer; the next Poll closes the fetch.
    request->ended = true;
    request->overCap = true;
    request->status = fetch->status;
  }
}

}  // namespace

bool HttpClient::Launch(Request& request, std::string* error) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // Kept at 1 ms or more: 0 would mean no time-out, and a negative value would wrap to a huge
  // unsigned one.
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, _options.totalTimeoutMs));
  // The request must outlive the fetch, since the callbacks write through this pointer.
  attr.userData = &request.state;
  // Both outcomes share one callback, which tells them apart by the status.
  attr.onsuccess = Ended;
  attr.onerror = Ended;
  attr.onprogress = Progress;
  request.fetch = emscripten_fetch(&attr, request.url.c_str());
  if (!request.fetch) {
    *error = "could not start the transfer";
    return false;
  }
  return true;
}

// Keeps the request with the result, because Deliver needs its kind and callback.
void HttpClient::Fail(std::unique_ptr<Request> request, HttpRequestId id, std::string url,
                      std::string error) {
  Finished finished;
  finished.id = id;
  finished.request = std::move(request);
  finished.result.url = std::move(url);
  finished.result.error = std::move(error);
  _finished.push_back(std::move(finished));
}

// Works in two phases: ended transfers move from _active to _finished, then the batch is
// delivered. Callbacks run only in the second phase, so they can start or cancel requests without
// upsetting the walk over _active.
void HttpClient::Poll() {
  if (_delivering) return;  // a callback polling again would deliver out of order
  for (auto it = _active.begin(); it != _active.end();) {
    Request& request = *it->second;
    FetchState& state = request.state;
    if (!state.ended) {
      ++it;
      continue;
    }
    if (request.fetch) emscripten_fetch_close(request.fetch);
    request.fetch = nullptr;
    std::string error = state.error;
    // The callback's own error text comes first, then the cap, then the status. A 200 that ran
    // over the cap is therefore reported as too large, not as a success.
    if (error.empty() && state.overCap) {
      error = "body larger than " + std::to_string(state.cap) + " bytes";
    } else if (error.empty() && (state.status < 200 || state.status >= 300)) {
      error = "HTTP status " + std::to_string(state.status);
    }
    Finished finished;
    finished.id = it->first;
    finished.result.ok = error.empty();
    finished.result.status = state.status;
    finished.result.url = request.url;
    finished.result.error = std::move(error);
    // A failed transfer hands on no partial body: nothing half-read reaches a parser.
    if (finished.result.ok) finished.body = std::move(state.body);
    finished.request = std::move(it->second);
    it = _active.erase(it);
    _finished.push_back(std::move(finished));
  }
  if (_finished.empty()) return;
  // Taken out as a whole, so a request that a callback starts and that fails at once lands in
  // _finished and waits for the next Poll.
  std::vector<Finished> batch = std::move(_finished);
  _finished.clear();
  _delivering = true;
  for (auto& finished : batch) {
    // Requests of this batch are in neither container any more, so Cancel can only leave their ids
    // in this list.
    bool cancelled = std::find(_cancelledWhileDelivering.begin(), _cancelledWhileDelivering.end(),
                               finished.id) != _cancelledWhileDelivering.end();
    if (!cancelled) Deliver(finished);
  }
  _delivering = false;
  _cancelledWhileDelivering.clear();
}

void HttpClient::Deliver(Finished& finished) {
  Request& request = *finished.request;
  HttpResult& base = finished.result;
  // Logged before the switch, since each case moves base into its own result type.
  if (!base.ok) {
    Log::Error("HTTP GET " + StripControlCharacters(base.url) +
               " failed: " + StripControlCharacters(base.error));
  }
  switch (request.kind) {
    case Kind::Text: {
      HttpTextResult result;
      static_cast<HttpResult&>(result) = std::move(base);
      result.text = std::move(finished.body);
      if (request.onText) request.onText(result);
      break;
    }
    case Kind::Bytes: {
      HttpBytesResult result;
      static_cast<HttpResult&>(result) = std::move(base);
      result.bytes.assign(finished.body.begin(), finished.body.end());
      if (request.onBytes) request.onBytes(result);
      break;
    }
    case Kind::Picture: {
      HttpPictureResult result;
      static_cast<HttpResult&>(result) = std::move(base);
      if (result.ok) {
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(finished.body.data()),
                                       finished.body.size());
        std::optional<PictureInfo> info = ReadPictureHeader(bytes);
        if (!info) {
          result.error = "not a PNG or JPEG picture";
        } else {
          result.info = *info;
          // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and slip under the
          // pixel cap. The check comes before the decoder runs, so an oversized claim costs no
          // decoding.
          uint64_t pixels = uint64_t{info->width} * info->height;
          if (info->width > _options.maxPictureSide || info->height > _options.maxPictureSide ||
              pixels > _options.maxPicturePixels) {
            result.error = "picture of " + std::to_string(info->width) + " x " +
                           std::to_string(info->height) + " pixels is above the size cap";
          } else if (!_decoder) {
            result.error = "no picture decoder";
          } else if (std::optional<Picture> picture = _decoder(bytes, *info); !picture) {
            result.error = "picture did not decode";
          } else if (picture->width != static_cast<int>(info->width) ||
                     picture->height != static_cast<int>(info->height)) {
            // With this check, info and picture agree on the size whenever ok stays true.
            result.error = "decoded picture differs from the size its header claims";
          } else {
            result.picture = std::move(*picture);
            result.picture.name = result.url;
          }
        }
        if (!result.error.empty()) {
          // The transfer itself succeeded, so ok is withdrawn here while status keeps the HTTP
          // code.
          result.ok = false;
          Log::Error("HTTP GET " + StripControlCharacters(result.url) + " failed: " + result.error);
        }
      }
      if (request.onPicture) request.onPicture(result);
      break;
    }
  }
}

// Looks where a request can be: running, waiting in _finished, or in the batch being delivered.
// The first two are destroyed along with their callbacks; for the last, the id is noted and Poll
// skips it if its turn has not come.
void HttpClient::Cancel(HttpRequestId id) {
  if (auto it = _active.find(id); it != _active.end()) {
    if (it->second->fetch) emscripten_fetch_close(it->second->fetch);
    _active.erase(it);
    return;
  }
  auto queued = std::find_if(_finished.begin(), _finished.end(),
                             [id](const Finished& f) { return f.id == id; });
  if (queued != _finished.end()) {
    _finished.erase(queued);
    return;
  }
  if (_delivering) _cancelledWhileDelivering.push_back(id);
}

// During delivery the current batch is not counted, as it has left both containers.
size_t HttpClient::Pending() const {
  return _active.size() + _finished.size();
}

}  // namespace tb
