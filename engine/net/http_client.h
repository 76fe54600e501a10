#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/picture.h"
#include "engine/net/picture_header.h"

namespace tb {

class NetService;

struct HttpOptions {
  long connectTimeoutMs = 10000;
  // The whole request, redirects included.
  long totalTimeoutMs = 30000;
  int maxRedirects = 5;
  // Counted on the bytes actually received, so a lying or missing Content-Length is no way
  // around it.
  size_t maxBodyBytes = 4 * 1024 * 1024;
  // Pictures whose header claims more than this on either side, or more pixels in all,
  // are refused before decoding. Promotion tiles are 140 and 200 pixels wide.
  uint32_t maxPictureSide = 1024;
  uint64_t maxPicturePixels = 1024ull * 1024ull;
  // Decoded pictures longer than this on a side are resampled down before they are handed
  // over (0: as decoded).
  int shrinkToSide = 0;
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

// Turns a PNG or JPEG whose header already passed the size checks into pixels. It runs on
// the network's worker thread, so it must not touch anything the frame loop owns. The SDL
// build installs one (engine/net/sdl); without a decoder picture requests fail.
using PictureDecoder =
    std::function<std::optional<Picture>(std::span<const uint8_t> bytes, const PictureInfo& info)>;

using HttpRequestId = uint64_t;

// A component's view of the run's network service: cheap to make, it starts GETs and
// cancels them, and forgets nothing it started: going away cancels every request it still
// has, and nothing else. Callbacks run only from NetService::Poll (once a frame, on the
// frame thread), never from inside a Get. A callback may start new requests or cancel
// others, but must not destroy the client it came from.
// Bodies are read, and pictures decoded, off the frame thread; a parse given to GetParsed
// runs there too, so the callback only swaps in what is finished.
class HttpClient {
 public:
  using TextCallback = std::function<void(const HttpTextResult&)>;
  using BytesCallback = std::function<void(const HttpBytesResult&)>;
  using PictureCallback = std::function<void(const HttpPictureResult&)>;

  // Requests go to `service`, or to NetService::Current() as it is at the first request;
  // that service must outlive the client.
  explicit HttpClient(HttpOptions options = {}, NetService* service = nullptr);
  ~HttpClient();  // cancels whatever is pending; those callbacks never run
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpRequestId GetText(std::string_view url, TextCallback done);
  HttpRequestId GetBytes(std::string_view url, BytesCallback done);
  HttpRequestId GetPicture(std::string_view url, PictureCallback done);
  // Text turned into T by `parse` on the worker thread, then handed to `done` on the frame
  // thread; `parsed` is null when the transfer failed (parse never ran). `parse` must only
  // read the text it is given.
  template <typename T>
  HttpRequestId GetParsed(std::string_view url, std::function<T(std::string_view text)> parse,
                          std::function<void(const HttpTextResult& result, T* parsed)> done);

  // Delivers what finished, as the frame loop's poll does; for code that runs no frames.
  void Poll();
  // The request's callback will not run. Unknown or finished ids are ignored.
  void Cancel(HttpRequestId id);
  // Requests started and not yet reported.
  size_t Pending() const { return _mine.size(); }

  void SetPictureDecoder(PictureDecoder decoder) { _decoder = std::move(decoder); }
  const HttpOptions& Options() const { return _options; }

  // The decoder every new client starts with (the SDL build sets it at start-up).
  static void SetDefaultPictureDecoder(PictureDecoder decoder);

  // What a request carries between the threads: the transfer's outcome, its body and what
  // the worker made of it.
  struct Outcome {
    HttpResult result;
    std::string body;
    std::shared_ptr<void> made;
  };
  using Work = std::function<void(Outcome&)>;  // worker thread
  using Done = std::function<void(Outcome&)>;  // frame thread
  HttpRequestId Start(std::string_view url, Work work, Done done);

 private:
  NetService& Service() const;

  HttpOptions _options;
  PictureDecoder _decoder;
  NetService* _service = nullptr;
  std::set<HttpRequestId> _mine;
};

template <typename T>
HttpRequestId HttpClient::GetParsed(
    std::string_view url, std::function<T(std::string_view text)> parse,
    std::function<void(const HttpTextResult& result, T* parsed)> done) {
  return Start(
      url,
      [parse = std::move(parse)](Outcome& outcome) {
        if (outcome.result.ok) outcome.made = std::make_shared<T>(parse(outcome.body));
      },
      [done = std::move(done)](Outcome& outcome) {
        HttpTextResult result;
        static_cast<HttpResult&>(result) = std::move(outcome.result);
        result.text = std::move(outcome.body);
        if (done) done(result, static_cast<T*>(outcome.made.get()));
      });
}

}  // namespace tb
