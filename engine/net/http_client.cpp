/*
 * Starts requests on a NetService and shapes their outcomes into text, bytes or pictures. Each
 * getter wraps the caller's callback and goes through Start, which records the id in _mine until
 * the outcome is delivered by a poll. Pictures have an extra work step that checks and decodes the
 * body before delivery.
 */
#include "engine/net/http_client.h"

#include <algorithm>

#include "engine/net/net_service.h"
#include "engine/net/picture_fit.h"

namespace tb {
namespace {

PictureDecoder& DefaultDecoder() {
  static PictureDecoder decoder;
  return decoder;
}

// Header checks and decoding, on the worker thread.
void MakePicture(HttpClient::Outcome& outcome, const HttpOptions& options,
                 const PictureDecoder& decoder) {
  // Set before the early return, so the callback finds a result object for a failed transfer as
  // well.
  auto made = std::make_shared<HttpPictureResult>();
  outcome.made = made;
  if (!outcome.result.ok) return;
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(outcome.body.data()),
                                 outcome.body.size());
  std::string error;
  std::optional<PictureInfo> info = ReadPictureHeader(bytes);
  if (!info) {
    error = "not a PNG or JPEG picture";
  } else {
    made->info = *info;
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the pixel cap.
    uint64_t pixels = uint64_t{info->width} * info->height;
    if (info->width > options.maxPictureSide || info->height > options.maxPictureSide ||
        pixels > options.maxPicturePixels) {
      error = "picture of " + std::to_string(info->width) + " x " + std::to_string(info->height) +
              " pixels is above the size cap";
    } else if (info->progressive) {
      // Each scan of a progressive JPEG walks the whole picture again, and nothing bounds
      // their number: a small file can cost minutes.
      error = "progressive JPEG pictures are refused";
    } else if (!decoder) {
      error = "no picture decoder";
    } else if (std::optional<Picture> picture = decoder(bytes, *info); !picture) {
      error = "picture did not decode";
    } else if (picture->width != static_cast<int>(info->width) ||
               picture->height != static_cast<int>(info->height)) {
      error = "decoded picture differs from the size its header claims";
    } else {
      made->picture = std::move(*picture);
      // Set after the move, which replaces the whole picture including its name.
      made->picture.name = outcome.result.url;
      ShrinkToSide(made->picture, options.shrinkToSide);
    }
  }
  if (!error.empty()) {
    // A transfer that succeeded is reported as failed when its picture is unusable.
    outcome.result.ok = false;
    outcome.result.error = std::move(error);
  }
  outcome.body.clear();
  // clear() alone keeps the capacity; this asks for the memory back.
  outcome.body.shrink_to_fit();
}

}  // namespace

void HttpClient::SetDefaultPictureDecoder(PictureDecoder decoder) {
  DefaultDecoder() = std::move(decoder);
}

// The default decoder is copied here, so a later SetDefaultPictureDecoder affects only clients
// made after it.
HttpClient::HttpClient(HttpOptions options, NetService* service)
    : _options(options), _decoder(DefaultDecoder()), _service(service) {}

// Pending callbacks capture this client, so they are cancelled before it goes. A null service
// means that nothing was ever started.
HttpClient::~HttpClient() {
  if (!_service) return;
  for (HttpRequestId id : _mine) _service->Cancel(id);
}

// Before the first Start this uses the current service without storing it; Start is what fixes the
// choice.
NetService& HttpClient::Service() const {
  return _service ? *_service : NetService::Current();
}

HttpRequestId HttpClient::Start(std::string_view url, Work work, Done done) {
  // The id is known only once Start returns, and a failure can be delivered no earlier
  // than the next poll, so the callback can look it up.
  if (!_service) _service = &NetService::Current();
  auto id = std::make_shared<HttpRequestId>(0);
  *id = _service->Start(url, _options, std::move(work),
                        [this, id, done = std::move(done)](Outcome& outcome) {
                          // Erased before the callback runs, so cancelling this id from inside it
                          // does nothing.
                          _mine.erase(*id);
                          if (done) done(outcome);
                        });
  _mine.insert(*id);
  return *id;
}

HttpRequestId HttpClient::GetText(std::string_view url, TextCallback done) {
  return Start(url, nullptr, [done = std::move(done)](Outcome& outcome) {
    HttpTextResult result;
    // Assigns just the shared base part; the text is moved in separately.
    static_cast<HttpResult&>(result) = std::move(outcome.result);
    result.text = std::move(outcome.body);
    if (done) done(result);
  });
}

HttpRequestId HttpClient::GetBytes(std::string_view url, BytesCallback done) {
  return Start(url, nullptr, [done = std::move(done)](Outcome& outcome) {
    HttpBytesResult result;
    static_cast<HttpResult&>(result) = std::move(outcome.result);
    result.bytes.assign(outcome.body.begin(), outcome.body.end());
    if (done) done(result);
  });
}

// The work step gets copies of the options and the decoder, so it does not read the client from
// the worker thread.
HttpRequestId HttpClient::GetPicture(std::string_view url, PictureCallback done) {
  return Start(
      url,
      [options = _options, decoder = _decoder](Outcome& outcome) {
        MakePicture(outcome, options, decoder);
      },
      [done = std::move(done)](Outcome& outcome) {
        auto* made = static_cast<HttpPictureResult*>(outcome.made.get());
        HttpPictureResult result;
        if (made) result = std::move(*made);
        // Must follow the move above: the base part inside made was never filled in, and moving it
        // later would wipe out the status, address and error.
        static_cast<HttpResult&>(result) = std::move(outcome.result);
        if (done) done(result);
      });
}

void HttpClient::Poll() {
  Service().Poll();
}

void HttpClient::Cancel(HttpRequestId id) {
  // Ids of other clients or of finished requests stop here. An id found in _mine also proves that
  // Start has set _service.
  if (_mine.erase(id) == 0) return;
  _service->Cancel(id);
}

}  // namespace tb
