#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "art/picture.h"
#include "engine/net/picture_header.h"

namespace tb {

struct HttpOptions {
  long connectTimeoutMs = 10000;
  // The whole request, redirects included.
  long totalTimeoutMs = 30000;
  int maxRedirects = 5;
  // Counted on the bytes actually received, so a lying or missing Content-Length is no way
  // around it.
  size_t maxBodyBytes = 4 * 1024 * 1024;
  // Pictures whose header claims more than this on either side, or more pixels in all,
  // are refused before decoding.
  uint32_t maxPictureSide = 2048;
  uint64_t maxPicturePixels = 2048ull * 2048ull;
};

// What every request ends with. `ok` means a 2xx answer whose body arrived whole (and, for a
// picture, decoded); otherwise `error` says why in words fit for the log.
struct HttpResult {
  bool ok = false;
  long status = 0;  // the last HTTP status seen, 0 when none arrived
  std::string url;  // the address last fetched, after redirects
  std::string error;
};

struct HttpTextResult : HttpResult {
  std::string text;  // the body as received, no transcoding
};

struct HttpBytesResult : HttpResult {
  std::vector<uint8_t> bytes;
};

struct HttpPictureResult : HttpResult {
  PictureInfo info;  // valid once the header was read, even if decoding then failed
  Picture picture;
};

// Turns a PNG or JPEG whose header already passed the size checks into pixels. The SDL
// build installs one (engine/net/sdl); without a decoder picture requests fail.
using PictureDecoder =
    std::function<std::optional<Picture>(std::span<const uint8_t> bytes, const PictureInfo& info)>;

using HttpRequestId = uint64_t;

// HTTP GET on libcurl's multi interface, driven by the frame loop: Poll() once a frame moves
// every transfer along without ever waiting, and runs the callbacks of the requests that
// ended. Callbacks run only from Poll, on the thread that calls it, never from inside a Get.
// A callback may start new requests or cancel others; it must not destroy the client, and
// a Poll from inside a callback does nothing.
// Redirects are followed by the client itself so each hop passes the address rules of
// CheckFetchAddress.
class HttpClient {
 public:
  using TextCallback = std::function<void(const HttpTextResult&)>;
  using BytesCallback = std::function<void(const HttpBytesResult&)>;
  using PictureCallback = std::function<void(const HttpPictureResult&)>;

  explicit HttpClient(HttpOptions options = {});
  ~HttpClient();  // cancels whatever is pending; those callbacks never run
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpRequestId GetText(std::string_view url, TextCallback done);
  HttpRequestId GetBytes(std::string_view url, BytesCallback done);
  HttpRequestId GetPicture(std::string_view url, PictureCallback done);

  void Poll();
  // The request's callback will not run. Unknown or finished ids are ignored.
  void Cancel(HttpRequestId id);
  // Requests started and not yet reported.
  size_t Pending() const;

  void SetPictureDecoder(PictureDecoder decoder) { _decoder = std::move(decoder); }
  const HttpOptions& Options() const { return _options; }

  // The decoder every new client starts with (the SDL build sets it at start-up).
  static void SetDefaultPictureDecoder(PictureDecoder decoder);

 private:
  struct Request;
  struct Finished {
    HttpRequestId id;
    std::unique_ptr<Request> request;
    HttpResult result;
    std::string body;
  };

  static size_t Write(char* data, size_t size, size_t count, void* user);
  HttpRequestId Start(std::string_view url, std::unique_ptr<Request> request);
  bool Launch(Request& request, std::string* error);
  void Complete(HttpRequestId id);
  void Fail(std::unique_ptr<Request> request, HttpRequestId id, std::string url, std::string error);
  void Deliver(Finished& finished);

  HttpOptions _options;
  PictureDecoder _decoder;
  void* _multi = nullptr;  // CURLM*, kept out of the header
  HttpRequestId _nextId = 1;
  std::map<HttpRequestId, std::unique_ptr<Request>> _active;
  std::vector<Finished> _finished;
  std::vector<HttpRequestId> _cancelledWhileDelivering;
  bool _delivering = false;
};

}  // namespace tb
