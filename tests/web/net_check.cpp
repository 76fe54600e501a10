// The page's network side, run in a browser by tests/web/browser_test.py: the address
// tables of the desktop's tests, read here by the browser's own URL parser, and fetches of
// the test's server (its address in the page's query, ?server=http://127.0.0.1:PORT) that
// end over the body cap, past the time-out, with an error status or refused before they
// start. When all have ended, window.tbNetCheck holds {"failures": [...]} .
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/fetch_address.h"
#include "engine/net/http_client.h"
#include "engine/net/net_service.h"
#include "engine/net/network.h"
#include "tests/engine/fetch_address_cases.h"

namespace tb {
namespace {

std::vector<std::string> gFailures;

void Expect(bool ok, const std::string& what) {
  if (!ok) gFailures.push_back(what);
}

void CheckAddresses() {
  for (const fetch_cases::Address& c : fetch_cases::kAddresses) {
    FetchAddress shipped = CheckFetchAddress(c.address);
    Expect(shipped.allowed == c.allowed && !shipped.plainHttp,
           std::string(c.address) + " as shipped: " + shipped.reason);
    FetchAddress loopback = CheckFetchAddress(c.address, /*allowLoopback=*/true);
    Expect(loopback.allowed == c.allowedLoopback &&
               loopback.plainHttp == (c.allowedLoopback && !c.allowed) &&
               loopback.reason.empty() == c.allowedLoopback,
           std::string(c.address) + " with loopback: " + loopback.reason);
  }
  for (const fetch_cases::Normalised& c : fetch_cases::kNormalised) {
    const std::string url = CheckFetchAddress(c.address).url;
    Expect(url == c.url, std::string(c.address) + " became " + url);
  }
  for (const fetch_cases::Resolved& c : fetch_cases::kResolved) {
    sockaddr_storage storage = fetch_cases::SocketAddress(c.address);
    const auto* address = reinterpret_cast<const sockaddr*>(&storage);
    Expect(RefusedAddress(address, false) == c.refusal,
           std::string(c.address) + " refused as " + RefusedAddress(address, false));
    Expect(RefusedAddress(address, true) == (c.loopback ? "" : c.refusal),
           std::string(c.address) + " with loopback refused as " + RefusedAddress(address, true));
  }
}

// clang-format off
EM_JS(int, tb_check_server, (char* out, int size), {
  var server = new URLSearchParams(location.search).get("server") || "";
  stringToUTF8(server, out, size);
  return lengthBytesUTF8(server);
});
EM_JS(void, tb_check_done, (const char* json), {
  window.tbNetCheck = UTF8ToString(json);
});
// clang-format on

// What the test's server answers on each path: see browser_test.py's NetCheckServer.
struct Fetch {
  const char* path;  // appended to the server's address, or a whole address
  size_t cap;
  long timeoutMs;
  bool ok;
  long status;
  const char* error;  // the start of the error text
};
const Fetch kFetches[] = {
    {"/text", 1000, 5000, true, 200, ""},
    // Over the cap with an honest Content-Length, and with none at all: counted on arrival.
    {"/big", 1000, 5000, false, 200, "body larger than 1000 bytes"},
    {"/big-unsized", 1000, 5000, false, 200, "body larger than 1000 bytes"},
    {"/missing", 1000, 5000, false, 404, "HTTP status 404"},
    {"/slow", 1000, 300, false, 0, "no answer"},
    {"http://promo.invalid/x", 1000, 5000, false, 0, "address refused: plain http is refused"},
    {"file:///etc/passwd", 1000, 5000, false, 0, "address refused: scheme 'file'"},
};

struct Run {
  NetService service{{/*allowLoopback=*/true, {}, "net_check"}};
  std::vector<std::unique_ptr<HttpClient>> clients;
  size_t ended = 0;
  size_t offline = 0;
  bool reported = false;
};

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
  }
  return out + "\"";
}

void Report() {
  std::string json = "{\"failures\":[";
  for (size_t i = 0; i < gFailures.size(); ++i) json += (i ? "," : "") + Quoted(gFailures[i]);
  json += "]}";
  tb_check_done(json.c_str());
}

void Frame(void* arg) {
  auto* run = static_cast<Run*>(arg);
  run->service.Poll();
  if (!run->reported && run->ended == std::size(kFetches) + run->offline) {
    run->reported = true;
    Report();
  }
}

}  // namespace
}  // namespace tb

int main() {
  using namespace tb;
  CheckAddresses();
  std::string server(256, '\0');
  server.resize(static_cast<size_t>(tb_check_server(server.data(), 256)));
  Expect(!server.empty(), "no ?server= in the page's address");

  static Run run;
  // Switched off, nothing is fetched and the callback says so.
  Network::SetEnabled(false);
  {
    auto& client =
        run.clients.emplace_back(std::make_unique<HttpClient>(HttpOptions{}, &run.service));
    ++run.offline;
    client->GetText(server + "/text", [](const HttpTextResult& r) {
      Expect(!r.ok && r.error == "the network is switched off", "switched off: " + r.error);
      ++run.ended;
    });
  }
  Network::SetEnabled(true);
  for (const Fetch& f : kFetches) {
    HttpOptions options;
    options.maxBodyBytes = f.cap;
    options.totalTimeoutMs = f.timeoutMs;
    auto& client = run.clients.emplace_back(std::make_unique<HttpClient>(options, &run.service));
    const std::string path = f.path;
    const std::string url = path.starts_with("/") ? server + path : path;
    client->GetText(url, [f](const HttpTextResult& r) {
      const std::string what = std::string(f.path) + ": ok " + (r.ok ? "yes" : "no") + ", status " +
                               std::to_string(r.status) + ", error '" + r.error + "'";
      Expect(r.ok == f.ok && r.status == f.status && r.error.starts_with(f.error), what);
      // A failed transfer hands on no partial body; a good one the whole of it.
      Expect(r.ok ? r.text == "twelve bytes" : r.text.empty(),
             what + ", body of " + std::to_string(r.text.size()));
      ++run.ended;
    });
  }
  emscripten_set_main_loop_arg(&Frame, &run, 0, 0);
  return 0;
}
