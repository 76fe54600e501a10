#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

#include "build_info.h"
#include "engine/log/log.h"
#include "engine/net/curl_global.h"
#include "engine/net/fetch_address.h"
#include "engine/net/network.h"
#include "engine/text/utf8.h"

namespace tb {
namespace {

using Clock = std::chrono::steady_clock;

enum class Kind { Text, Bytes, Picture };

PictureDecoder& DefaultDecoder() {
  static PictureDecoder decoder;
  return decoder;
}

}  // namespace

struct HttpClient::Request {
  HttpRequestId id = 0;
  Kind kind = Kind::Text;
  TextCallback onText;
  BytesCallback onBytes;
  PictureCallback onPicture;

  std::string url;  // the hop in flight
  bool plainHttp = false;
  int redirects = 0;
  Clock::time_point deadline;

  CURL* easy = nullptr;
  std::string body;
  size_t cap = 0;
  bool overCap = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t HttpClient::Write(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<Request*>(user);
  size_t bytes = size * count;
  if (request->body.size() + bytes > request->cap) {
    request->overCap = true;
    return 0;  // libcurl aborts the transfer with CURLE_WRITE_ERROR
  }
  request->body.append(data, bytes);
  return bytes;
}

void HttpClient::SetDefaultPictureDecoder(PictureDecoder decoder) {
  DefaultDecoder() = std::move(decoder);
}

HttpClient::HttpClient(HttpOptions options) : _options(options), _decoder(DefaultDecoder()) {
  EnsureCurlGlobalInit();
  _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  auto* multi = static_cast<CURLM*>(_multi);
  for (auto& [id, request] : _active) {
    curl_multi_remove_handle(multi, request->easy);
    curl_easy_cleanup(request->easy);
  }
  if (multi) curl_multi_cleanup(multi);
}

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

HttpRequestId HttpClient::Start(std::string_view url, std::unique_ptr<Request> request) {
  HttpRequestId id = _nextId++;
  request->id = id;
  request->cap = _options.maxBodyBytes;
  request->deadline = Clock::now() + std::chrono::milliseconds(_options.totalTimeoutMs);
  if (!Network::Enabled()) {
    Fail(std::move(request), id, std::string(url), "the network is switched off");
    return id;
  }
  FetchAddress address = CheckFetchAddress(url);
  if (!address.allowed) {
    Fail(std::move(request), id, std::string(url), "address refused: " + address.reason);
    return id;
  }
  request->url = address.url;
  request->plainHttp = address.plainHttp;
  std::string error;
  if (!Launch(*request, &error)) {
    Fail(std::move(request), id, address.url, error);
    return id;
  }
  _active.emplace(id, std::move(request));
  return id;
}

bool HttpClient::Launch(Request& request, std::string* error) {
  auto remaining =
      std::chrono::duration_cast<std::chrono::milliseconds>(request.deadline - Clock::now())
          .count();
  if (remaining <= 0) {
    *error = "timed out";
    return false;
  }
  CURL* easy = curl_easy_init();
  if (!easy || !_multi) {
    if (easy) curl_easy_cleanup(easy);
    *error = "could not create a transfer";
    return false;
  }
  request.body.clear();
  request.overCap = false;
  request.errorBuffer[0] = '\0';
  // Each hop allows exactly the one protocol its address was checked for; redirects are
  // never followed by libcurl itself (see Poll).
  const char* protocol = request.plainHttp ? "http" : "https";
  std::string agent = std::string("TankBastion/") + build::kVersion;
  bool set =
      curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocol) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, _options.connectTimeoutMs) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining)) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.cap)) ==
          CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      // A proxy from the environment is fine for the internet, never for loopback.
      curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1") == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::Write) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request.errorBuffer) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_PRIVATE, &request) == CURLE_OK;
  if (!set || curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    *error = "could not set up the transfer";
    return false;
  }
  request.easy = easy;
  return true;
}

void HttpClient::Fail(std::unique_ptr<Request> request, HttpRequestId id, std::string url,
                      std::string error) {
  Finished finished;
  finished.id = id;
  finished.request = std::move(request);
  finished.result.url = std::move(url);
  finished.result.error = std::move(error);
  _finished.push_back(std::move(finished));
}

void HttpClient::Poll() {
  if (_delivering) return;  // a callback polling again would deliver out of order
  auto* multi = static_cast<CURLM*>(_multi);
  if (!_active.empty() && multi) {
    int running = 0;
    curl_multi_perform(multi, &running);
    std::vector<std::pair<Request*, CURLcode>> done;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      char* priv = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &priv);
      done.emplace_back(reinterpret_cast<Request*>(priv), message->data.result);
    }
    for (auto [request, code] : done) {
      HttpRequestId id = request->id;
      long status = 0;
      curl_easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
      std::string error;
      if (code != CURLE_OK) {
        if (request->overCap || code == CURLE_FILESIZE_EXCEEDED) {
          error = "body larger than " + std::to_string(request->cap) + " bytes";
        } else {
          error = curl_easy_strerror(code);
          if (request->errorBuffer[0]) error += std::string(": ") + request->errorBuffer;
        }
      } else if (status >= 300 && status < 400) {
        char* location = nullptr;
        curl_easy_getinfo(request->easy, CURLINFO_REDIRECT_URL, &location);
        if (!location) {
          error = "HTTP status " + std::to_string(status) + " without a location";
        } else if (request->redirects >= _options.maxRedirects) {
          error = "more than " + std::to_string(_options.maxRedirects) + " redirects";
        } else {
          FetchAddress next = CheckFetchAddress(location);
          if (!next.allowed) {
            error = "redirect refused: " + next.reason;
          } else {
            curl_multi_remove_handle(multi, request->easy);
            curl_easy_cleanup(request->easy);
            request->easy = nullptr;
            request->url = next.url;
            request->plainHttp = next.plainHttp;
            ++request->redirects;
            if (Launch(*request, &error)) continue;
          }
        }
      } else if (status < 200 || status >= 300) {
        error = "HTTP status " + std::to_string(status);
      }
      auto it = _active.find(id);
      if (request->easy) {
        curl_multi_remove_handle(multi, request->easy);
        curl_easy_cleanup(request->easy);
        request->easy = nullptr;
      }
      Finished finished;
      finished.id = id;
      finished.result.ok = error.empty();
      finished.result.status = status;
      finished.result.url = request->url;
      finished.result.error = std::move(error);
      // A failed transfer hands on no partial body: nothing half-read reaches a parser.
      if (finished.result.ok) finished.body = std::move(request->body);
      finished.request = std::move(it->second);
      _active.erase(it);
      _finished.push_back(std::move(finished));
    }
  }

  if (_finished.empty()) return;
  std::vector<Finished> batch = std::move(_finished);
  _finished.clear();
  _delivering = true;
  for (auto& finished : batch) {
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
            result.error = "decoded picture differs from the size its header claims";
          } else {
            result.picture = std::move(*picture);
            result.picture.name = result.url;
          }
        }
        if (!result.error.empty()) {
          result.ok = false;
          Log::Error("HTTP GET " + StripControlCharacters(result.url) + " failed: " + result.error);
        }
      }
      if (request.onPicture) request.onPicture(result);
      break;
    }
  }
}

void HttpClient::Cancel(HttpRequestId id) {
  if (auto it = _active.find(id); it != _active.end()) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), it->second->easy);
    curl_easy_cleanup(it->second->easy);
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

size_t HttpClient::Pending() const {
  return _active.size() + _finished.size();
}

}  // namespace tb
