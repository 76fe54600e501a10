/*
 * Runs an HTTP client over real sockets against servers in the test's own process, checking what
 * it delivers, what it refuses and how each failure reads. A request is started with a callback,
 * and the test then polls the client until the result comes out on its own thread. Server handlers
 * are registered before the request that needs them, and the network switch must be on before a
 * request can go out. Servers and the network service are built before the client that uses them,
 * so the client goes first at teardown. The picture tests add a decoder step behind the same path
 * and count or replace the decoder to see whether it was reached.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>

#include <unistd.h>

#include "engine/log/log.h"
#include "engine/net/net_service.h"
#include "engine/net/network.h"
#include "engine/net/sdl/sdl_picture_decoder.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_resolver.h"

namespace tb {
namespace {

using testing_support::FetchPicture;
using testing_support::FetchText;
using testing_support::LoopbackServer;
using testing_support::MapTestHost;
using testing_support::PollUntil;
using testing_support::ReleaseStalledResolves;
using testing_support::SilentServer;
using testing_support::StalledResolves;
using testing_support::StalledResolvesStarted;

// Members are destroyed in reverse order, so the network goes down before the server it talks to.
// Clients are locals of each test and are gone before either of them.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    // The switch is shared state outside the fixture. With it off, a request ends with a "switched
    // off" error before the server is reached, so it is turned on here and put back off after each
    // test.
    Network::SetEnabled(true);
  }
  void TearDown() override { Network::SetEnabled(false); }

  LoopbackServer server;
  testing_support::TestNet net;
};

// The check between GetText and the first poll is the point: even if the server has already
// answered, the callback waits for a poll on this thread. Until then the request counts as
// pending, and delivery brings the count from 1 back to 0.
TEST_F(HttpClientTest, TextArrivesOnlyThroughPoll) {
  server.Http().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello, tanks", "text/plain");
  });
  HttpClient client;
  bool called = false;
  HttpTextResult got;
  client.GetText(server.Url("/hello"), [&](const HttpTextResult& r) {
    called = true;
    got = r;
  });
  EXPECT_FALSE(called);
  EXPECT_EQ(client.Pending(), 1u);
  PollUntil(client, [&] { return called; });
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.text, "hello, tanks");
  EXPECT_EQ(client.Pending(), 0u);
}

// A plain test without the fixture, because each pass needs a network built with its own agent
// text. The server's note starts as "(none)" and changes only if the header is present, so an
// empty User-Agent header would be noted as "" and fail the second pass.
TEST(NetServiceAgent, SendsTheUserAgentItIsGivenAndNoneWhenGivenNone) {
  Log::SetEcho(false);
  Network::SetEnabled(true);
  for (const std::string agent : {"TankBastion/9.9", ""}) {
    SCOPED_TRACE(agent);
    LoopbackServer server;
    std::string seen = "(none)";
    server.Http().Get("/who", [&seen](const httplib::Request& req, httplib::Response& res) {
      if (req.has_header("User-Agent")) seen = req.get_header_value("User-Agent");
      res.set_content("ok", "text/plain");
    });
    testing_support::TestNet net({true, {}, agent});
    HttpClient client;
    bool done = false;
    client.GetText(server.Url("/who"), [&](const HttpTextResult&) { done = true; });
    PollUntil(client, [&] { return done; });
    EXPECT_EQ(seen, agent.empty() ? "(none)" : agent);
  }
  Network::SetEnabled(false);
}

TEST_F(HttpClientTest, BytesKeepEveryByte) {
  // The length is given because the first byte is zero: built from the literal alone, the string
  // would be empty. The seven bytes also hold a line break and a second zero, which text handling
  // might alter or stop at.
  const std::string binary("\x00\xFF\x10\r\n\x00z", 7);
  server.Http().Get("/bin", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(binary, "application/octet-stream");
  });
  HttpClient client;
  std::optional<HttpBytesResult> got;
  client.GetBytes(server.Url("/bin"), [&](const HttpBytesResult& r) { got = r; });
  PollUntil(client, [&] { return got.has_value(); });
  ASSERT_TRUE(got && got->ok);
  EXPECT_EQ(std::string(got->bytes.begin(), got->bytes.end()), binary);
}

// One client takes every case in turn, so a failure must not spoil the request after it. "address
// refused" is for the address the caller gave, "redirect refused" for one a server sent back.
// Error replies carry no text to the caller: the "boom" of the 500 reply must not show up in the
// result.
TEST_F(HttpClientTest, FailuresEndWithAnErrorTextAndALogLine) {
  auto& http = server.Http();
  http.Get("/500", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("boom", "text/plain");
  });
  http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 'x'), "text/plain");
  });
  // No Content-Length: only the count in the write callback can stop it.
  http.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      std::string chunk(700, 'y');
      // Ten chunks of 700 make 7000 bytes. The first fits under the cap of 1000 and the second
      // brings the total to 1400, so the transfer has to be stopped partway.
      for (int i = 0; i < 10; ++i) sink.write(chunk.data(), chunk.size());
      sink.done();
      return true;
    });
  });
  http.Get("/to-ftp", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x");
  });
  http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  http.Get("/to-plain-remote", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("http://promo.invalid/feed");
  });
  http.Get("/loop",
           [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });

  struct Case {
    std::string url;
    std::string error;
  };
  const Case cases[] = {
      {server.Url("/500"), "HTTP status 500"},
      {server.Url("/missing"), "HTTP status 404"},
      {server.Url("/big"), "body larger than 1000 bytes"},
      {server.Url("/chunked"), "body larger than 1000 bytes"},
      {server.Url("/to-ftp"), "redirect refused: scheme 'ftp'"},
      {server.Url("/to-file"), "redirect refused: scheme 'file'"},
      {server.Url("/to-plain-remote"), "redirect refused: plain http"},
      {server.Url("/loop"), "more than 3 redirects"},
      {"ftp://127.0.0.1/x", "address refused: scheme 'ftp'"},
      {"http://promo.invalid/feed", "address refused: plain http"},
      {"https://promo.invalid/bad\nline", "address refused"},
      {"not an address", "address refused"},
  };
  HttpOptions options;
  options.maxBodyBytes = 1000;
  // With 3 allowed, "/loop" is followed three times and the fourth redirect ends the request.
  options.maxRedirects = 3;
  HttpClient client(options);
  for (const Case& c : cases) {
    // Cleared for each case, so the "failed: " line found below belongs to this request and not to
    // an earlier one.
    Log::Clear();
    HttpTextResult r = FetchText(client, c.url);
    EXPECT_FALSE(r.ok) << c.url;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.url << " gave: " << r.error;
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "failed: ")) << c.url;
    EXPECT_TRUE(r.text.empty()) << c.url;
  }
}

// Faults of the network itself, each against loopback only: nothing listens on the port,
// the server hangs up partway through the body, the name is unknown. Each ends the request
// with its error and a log line and no text, and the service goes on serving the next one.
TEST_F(HttpClientTest, NetworkFaultsEndTheRequestAndTheNextOneStillWorks) {
  server.Http().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ok", "text/plain");
  });
  // Promises 1000 bytes, sends 10, then drops the connection.
  server.Http().Get("/cut", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000, "text/plain",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               // Ten of the promised 1000 bytes go out and returning false ends
                               // the reply, which is where the 990 missing bytes in the expected
                               // error come from.
                               if (offset == 0) sink.write("0123456789", 10);
                               return false;
                             });
  });
  // A port that was just free: connecting to it is refused.
  std::string refusing;
  {
    SilentServer gone;
    refusing = gone.Url("/x");
  }
  struct Case {
    std::string name;
    std::string url;
    std::string error;
  };
  const Case cases[] = {
      {"connection refused", refusing, "Couldn't connect to server"},
      {"closed mid-body", server.Url("/cut"), "transfer closed with 990 bytes remaining"},
      {"unknown host", "https://nowhere.test/feed", "Could not resolve host: nowhere.test"},
  };
  HttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    HttpTextResult r = FetchText(client, c.url);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_TRUE(r.text.empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "failed: "));
    HttpTextResult next = FetchText(client, server.Url("/ok"));
    EXPECT_TRUE(next.ok) << next.error;
    EXPECT_EQ(next.text, "ok");
  }
}

// The redirect is a bare path, to be resolved against the server's own address. The result's url
// is the address that finally answered, "/b", not the one asked for.
TEST_F(HttpClientTest, FollowsRedirectsThatKeepToTheRules) {
  server.Http().Get(
      "/a", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/b"); });
  server.Http().Get("/b", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("landed", "text/plain");
  });
  HttpClient client;
  HttpTextResult r = FetchText(client, server.Url("/a"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.text, "landed");
  EXPECT_EQ(r.url, server.Url("/b"));
}

// A single poll is enough because the failure needs no network. The server has a working handler
// for the path, so zero hits shows that the request was stopped on the client's side.
TEST_F(HttpClientTest, NetworkSwitchedOffFailsAtTheFirstPollWithoutAConnection) {
  server.Http().Get("/x", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("x", "text/plain");
  });
  Network::SetEnabled(false);
  HttpClient client;
  std::optional<HttpTextResult> got;
  client.GetText(server.Url("/x"), [&](const HttpTextResult& r) { got = r; });
  EXPECT_FALSE(got);  // never from inside the call
  client.Poll();
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  EXPECT_NE(got->error.find("switched off"), std::string::npos);
  EXPECT_EQ(server.Hits(), 0);
}

TEST_F(HttpClientTest, SilentServerTimesOutWhileFramesKeepAdvancing) {
  SilentServer silent;
  HttpOptions options;
  options.totalTimeoutMs = 300;
  HttpClient client(options);
  std::optional<HttpTextResult> got;
  client.GetText(silent.Url("/never"), [&](const HttpTextResult& r) { got = r; });
  int frames = 0;
  auto longestPoll = std::chrono::steady_clock::duration::zero();
  // Each turn stands for a frame of at least 1 ms, so the 300 ms time-out leaves room for far more
  // than the 50 frames asked for below. The limit of 5000 ends the loop if no result ever comes. A
  // poll that sat out the time-out would take about 300 ms, well over the 100 ms allowed.
  while (!got && frames < 5000) {
    auto before = std::chrono::steady_clock::now();
    client.Poll();
    longestPoll = std::max(longestPoll, std::chrono::steady_clock::now() - before);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  EXPECT_NE(got->error.find("Timeout"), std::string::npos) << got->error;
  // A blocking wait would have spent the whole time-out inside a few polls.
  EXPECT_GT(frames, 50);
  EXPECT_LT(longestPoll, std::chrono::milliseconds(100));
}

// Three moments to cancel: while the server keeps the request waiting, while a refusal is queued
// for the next poll, and from inside another request's callback. The ftp addresses are refused
// without any network, so their results are ready at once and a few polls suffice.
TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
  SilentServer silent;
  server.Http().Get("/x", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("x", "text/plain");
  });
  HttpClient client;
  int calls = 0;
  HttpRequestId pending = client.GetText(silent.Url("/"), [&](const HttpTextResult&) { ++calls; });
  HttpRequestId queued = client.GetText("ftp://x/", [&](const HttpTextResult&) { ++calls; });
  client.Cancel(pending);
  client.Cancel(queued);
  // One callback cancels the request whose result waits behind it in the same poll.
  HttpRequestId second = 0;
  // The id is captured by reference and filled in on the next line. That works because a refused
  // request reports from a poll and not from inside GetText, so the callback reads the real id and
  // not 0.
  client.GetText("ftp://y/", [&](const HttpTextResult&) { client.Cancel(second); });
  second = client.GetText("ftp://z/", [&](const HttpTextResult&) { ++calls; });
  for (int i = 0; i < 5; ++i) client.Poll();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(client.Pending(), 0u);
}

// The second request is started while the client is still inside the poll that delivers the first,
// so its bookkeeping must allow additions during delivery. The first reply's text is used as the
// next path within the callback, while the result it refers to is still there.
TEST_F(HttpClientTest, CallbackMayStartTheNextRequest) {
  server.Http().Get("/first", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("/second", "text/plain");
  });
  server.Http().Get("/second", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("done", "text/plain");
  });
  HttpClient client;
  std::string last;
  client.GetText(server.Url("/first"), [&](const HttpTextResult& r) {
    client.GetText(server.Url(r.text), [&](const HttpTextResult& r2) { last = r2.text; });
  });
  PollUntil(client, [&] { return !last.empty(); });
  EXPECT_EQ(last, "done");
}

// Waits (in real time, as the network does) for a condition a thread of the service meets.
template <typename Done>
bool WaitFor(Done done) {
  // Gives up after 5000 sleeps of at least 1 ms, about five seconds or more. The condition is
  // asked once more on return, so one met during the last sleep still counts; it is called many
  // times and should have no side effects.
  for (int i = 0; i < 5000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

TEST_F(HttpClientTest, CancellingOrEndingWithAPendingResolveNeverWaitsForIt) {
  struct Release {
    // A destructor, so that the stalled resolves are let go even when an ASSERT leaves the test
    // early.
    ~Release() { ReleaseStalledResolves(); }
  } release;
  // The counters are shared by the whole process and may not start at zero, so the checks below
  // compare against these readings.
  const int stalledBefore = StalledResolves();
  const int startedBefore = StalledResolvesStarted();
  int calls = 0;
  {
    // The service is declared before the client so that it outlives it: the client withdraws its
    // remaining request first, and then the service shuts down.
    NetService service;
    HttpClient client({}, &service);
    HttpRequestId cancelled =
        client.GetText("https://stall.test/feed", [&](const HttpTextResult&) { ++calls; });
    client.GetText("https://pictures.stall.test/a.png", [&](const HttpTextResult&) { ++calls; });
    // Both resolves must be under way before the cancel. Otherwise the cancel could hit a request
    // that has not begun to resolve, and the count of two still waiting would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return StalledResolvesStarted() == startedBefore + 2; }));
    client.Cancel(cancelled);
    EXPECT_EQ(client.Pending(), 1u);
    for (int i = 0; i < 3; ++i) client.Poll();
    // The client cancels the other as it goes; the service then ends its threads.
  }
  // Both resolves are still waiting: neither the cancel nor the service's end joined them.
  EXPECT_EQ(StalledResolves(), stalledBefore + 2);
  // Checked after both objects are gone, so it covers the cancelled request and the one dropped by
  // the client's destructor.
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, AsShippedAddressesThatResolveIntoLoopbackAreNeverConnected) {
  MapTestHost("lan.test", "127.0.0.1");
  MapTestHost("lan6.test", "::1");
  const std::string port = std::to_string(server.Port());
  // A service with default settings, in place of the fixture's network that lets the other tests
  // reach 127.0.0.1. The addresses use https because plain http is refused from its text alone,
  // before anything is resolved. They reach loopback as IPv4 and IPv6 literals, through mapped
  // names, as a hexadecimal number and as an IPv4 address inside an IPv6 one.
  NetService shipped;
  HttpClient client({}, &shipped);
  for (const std::string& url :
       {"https://127.0.0.1:" + port + "/x", "https://lan.test:" + port + "/x",
        "https://[::1]:" + port + "/x", "https://lan6.test:" + port + "/x",
        "https://0x7f000001:" + port + "/x", "https://[::ffff:127.0.0.1]:" + port + "/x"}) {
    HttpTextResult r = FetchText(client, url);
    EXPECT_FALSE(r.ok) << url;
    EXPECT_NE(r.error.find("resolved to a loopback address"), std::string::npos)
        << url << ": " << r.error;
  }
  HttpTextResult plain = FetchText(client, "http://127.0.0.1:" + port + "/x");
  EXPECT_NE(plain.error.find("plain http is refused"), std::string::npos) << plain.error;
  EXPECT_EQ(server.Hits(), 0);
  EXPECT_EQ(shipped.Count().socketsOpened, 0u);
  // Six https addresses, at least one refused socket for each. The plain http one adds none that
  // the test relies on.
  EXPECT_GE(shipped.Count().socketsRefused, 6u);
}

TEST_F(HttpClientTest, VerifiedHttpsNeverRedirectsToPlainHttp) {
  testing::TempFolder folder;
  testing_support::TestCa ca = testing_support::MakeTestCa(folder.Path());
  LoopbackServer tls(std::make_unique<httplib::SSLServer>(ca.certFile.c_str(), ca.keyFile.c_str()),
                     "https");
  MapTestHost("promo.test", "127.0.0.1");
  const std::string origin = "https://promo.test:" + std::to_string(tls.Port());
  tls.Http().Get("/feed", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("feed", "text/plain");
  });
  tls.Http().Get("/to-feed", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/feed");
  });
  tls.Http().Get("/to-plain", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("http://promo.test:" + std::to_string(server.Port()) + "/x");
  });
  // The service trusts the test's own authority and allows loopback, so neither the certificate
  // nor the address can be what stops the second request.
  NetService service({/*allowLoopback=*/true, ca.caFile, {}});
  HttpClient client({}, &service);
  // Following a redirect that stays on https comes first: it shows that the certificate verifies
  // and redirects work, so the next failure is down to the change to plain http. The fixture's
  // plain server really listens at that target, and its zero hits show that nobody went there.
  HttpTextResult followed = FetchText(client, origin + "/to-feed");
  ASSERT_TRUE(followed.ok) << followed.error;
  EXPECT_EQ(followed.text, "feed");
  HttpTextResult plain = FetchText(client, origin + "/to-plain");
  EXPECT_FALSE(plain.ok);
  EXPECT_NE(plain.error.find("redirect refused: plain http"), std::string::npos) << plain.error;
  EXPECT_EQ(server.Hits(), 0);
}

// A file name no other test process shares.
std::string TempPath(const std::string& name) {
  // The process id keeps parallel test processes apart and the counter keeps calls within one
  // apart: in process 4120 the first two calls for "key.pem" end in tb_4120_0_key.pem and
  // tb_4120_1_key.pem.
  static int counter = 0;
  return ::testing::TempDir() + "tb_" + std::to_string(getpid()) + "_" + std::to_string(counter++) +
         "_" + name;
}

// A certificate nobody vouches for, made on the spot.
void WriteSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  // Versions count from zero in the certificate format, so 2 means version 3.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  // This points into the certificate, which keeps ownership: the entry added below changes the
  // certificate itself, and the name is not freed separately.
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equal to subject is what makes it self-signed. The signature covers all the fields, so
  // signing has to follow the last change to them.
  X509_set_issuer_name(cert, name);
  X509_sign(cert, key, EVP_sha256());
  FILE* f = std::fopen(certPath.c_str(), "w");
  PEM_write_X509(f, cert);
  std::fclose(f);
  f = std::fopen(keyPath.c_str(), "w");
  // No cipher and no passphrase: the key is written unencrypted, so the server can load it without
  // asking.
  PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(cert);
  EVP_PKEY_free(key);
}

TEST_F(HttpClientTest, HttpsRefusesACertificateItCannotVerify) {
  std::string cert = TempPath("cert.pem"), key = TempPath("key.pem");
  WriteSelfSignedCertificate(cert, key);
  LoopbackServer tls(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()), "https");
  // The server read both files when it was constructed, so they can go before the first
  // connection.
  std::remove(cert.c_str());
  std::remove(key.c_str());
  tls.Http().Get("/secret", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("should not arrive", "text/plain");
  });
  HttpClient client;
  HttpTextResult r = FetchText(client, tls.Url("/secret"));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.text.empty());
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

// Pictures -----------------------------------------------------------------------------

// A w × h picture, solid 0xAARRGGBB, saved by SDL2_image as PNG or JPEG.
std::string EncodedPicture(int w, int h, uint32_t argb, bool png) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  // The colour is written as a raw pixel value, which works because the surface uses the same ARGB
  // layout. PNG keeps the alpha; JPEG has none and drops it.
  SDL_FillRect(surface, nullptr, argb);
  std::string path = TempPath(png ? "pic.png" : "pic.jpg");
  if (png) {
    IMG_SavePNG(surface, path.c_str());
  } else {
    IMG_SaveJPG(surface, path.c_str(), 95);
  }
  SDL_FreeSurface(surface);
  std::string bytes = tb::testing::ReadText(path);
  std::remove(path.c_str());
  return bytes;
}

class HttpPictureTest : public HttpClientTest {
 protected:
  void Serve(const std::string& path, std::string body) {
    // The body is captured by value because the handler runs later, after Serve has returned. The
    // content type says nothing of pictures, so PNG and JPEG have to be told apart by their bytes.
    server.Http().Get(path, [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/octet-stream");
    });
  }

  struct Refusal {
    std::string path, error;
  };
  // Each path is refused with its error, and from its header alone: the decoder never runs.
  void ExpectRefusedBeforeDecoding(HttpClient& client, std::initializer_list<Refusal> refusals) {
    int decodes = 0;
    // Stands in for the real decoder and counts its calls. It refers to a local counter, so it is
    // usable only until this method returns; both callers make this their last use of the client.
    client.SetPictureDecoder([&](std::span<const uint8_t>, const PictureInfo&) {
      ++decodes;
      return std::optional<Picture>();
    });
    for (const Refusal& c : refusals) {
      HttpPictureResult r = FetchPicture(client, server.Url(c.path));
      EXPECT_FALSE(r.ok) << c.path;
      EXPECT_NE(r.error.find(c.error), std::string::npos) << c.path << ": " << r.error;
      EXPECT_TRUE(r.picture.pixels.empty()) << c.path;
    }
    EXPECT_EQ(decodes, 0);
  }
};

TEST_F(HttpPictureTest, PngAndJpegDecodeAtTheSizeTheirHeadersGive) {
  Serve("/a.png", EncodedPicture(5, 3, 0x80FF0000u, true));
  Serve("/a.jpg", EncodedPicture(16, 8, 0xFF0000FFu, false));
  HttpClient client;
  client.SetPictureDecoder(&DecodePictureWithSdl);

  HttpPictureResult png = FetchPicture(client, server.Url("/a.png"));
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.info.format, PictureFormat::Png);
  EXPECT_EQ(png.picture.width, 5);
  EXPECT_EQ(png.picture.height, 3);
  ASSERT_EQ(png.picture.pixels.size(), 15u);
  // Index 7 in rows of 5 is row 1, column 2. PNG is lossless, so the half-transparent red must
  // come back exactly, alpha included.
  EXPECT_EQ(png.picture.pixels[7], 0x80FF0000u);

  HttpPictureResult jpg = FetchPicture(client, server.Url("/a.jpg"));
  ASSERT_TRUE(jpg.ok) << jpg.error;
  EXPECT_EQ(jpg.info.format, PictureFormat::Jpeg);
  EXPECT_EQ(jpg.picture.width, 16);
  EXPECT_EQ(jpg.picture.height, 8);
  // Row 1, column 4 of the 16-pixel rows. JPEG stores no alpha, so the pixel must come back fully
  // opaque.
  uint32_t p = jpg.picture.pixels[20];
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_LT((p >> 16) & 0xFF, 16u);  // lossy, but blue stays blue
  EXPECT_GT(p & 0xFF, 230u);
}

TEST_F(HttpPictureTest, RefusedBeforeDecodingWhenHeaderOrSizeIsWrong) {
  std::string huge = EncodedPicture(2, 2, 0xFFFFFFFFu, true);
  // A PNG header holds the width in bytes 16 to 19 and the height in 20 to 23, highest byte first.
  // Patching them fakes a large picture from a 2 x 2 one. The header's checksum is left as it was,
  // and the size is still the error expected.
  huge[16] = huge[17] = 0;  // width 0x0000C350 = 50000
  huge[18] = static_cast<char>(0xC3);
  huge[19] = 0x50;
  Serve("/huge.png", huge);
  std::string wide = EncodedPicture(2, 2, 0xFFFFFFFFu, true);
  // Byte 19 still holds 2 from the real width, so the value is 0x0102 = 258. Times 255 that makes
  // 65790 pixels, over the cap of 40000 although each side is under 300.
  wide[18] = 0x01;                     // width 258: within the side cap of 300, over the pixel cap
  wide[23] = static_cast<char>(0xFF);  // height 255
  Serve("/wide.png", wide);
  Serve("/text", "<html>not a picture</html>");
  // The literal ends at its first zero byte, so seven bytes are served; the signature is enough
  // for the refusal.
  Serve("/gif", "GIF89a\x01\x00\x01\x00");

  HttpOptions options;
  options.maxPictureSide = 300;
  options.maxPicturePixels = 200 * 200;
  HttpClient client(options);
  ExpectRefusedBeforeDecoding(client, {{"/huge.png", "50000 x 2 pixels is above the size cap"},
                                       {"/wide.png", "258 x 255 pixels is above the size cap"},
                                       {"/text", "not a PNG or JPEG"},
                                       {"/gif", "not a PNG or JPEG"}});
}

// Uses the default options, where a side of 1025 is refused although 1025 x 2 is just 2050 pixels.
// The progressive JPEG is a bare header with no image data; its length of 23 is spelled out
// because it contains zero bytes.
TEST_F(HttpPictureTest, OversizedAndProgressivePicturesAreRefusedWithoutDecoding) {
  std::string wide = EncodedPicture(2, 2, 0xFFFFFFFFu, true);
  wide[18] = 0x04;  // width 0x0401 = 1025
  wide[19] = 0x01;
  Serve("/wide.png", wide);
  std::string tall = EncodedPicture(2, 2, 0xFFFFFFFFu, true);
  tall[22] = 0x04;  // height 1025
  tall[23] = 0x01;
  Serve("/tall.png", tall);
  // SOI, then a progressive frame header (SOF2) of 16 x 16 with three components.
  Serve("/progressive.jpg", std::string("\xFF\xD8\xFF\xC2\x00\x11\x08\x00\x10\x00\x10\x03"
                                        "\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9",
                                        23));
  HttpClient client;
  ExpectRefusedBeforeDecoding(client, {{"/wide.png", "1025 x 2 pixels is above the size cap"},
                                       {"/tall.png", "2 x 1025 pixels is above the size cap"},
                                       {"/progressive.jpg", "progressive JPEG"}});
}

TEST_F(HttpPictureTest, DecodedSizeMustMatchTheHeader) {
  Serve("/a.png", EncodedPicture(4, 4, 0xFFFFFFFFu, true));
  HttpClient client;
  client.SetPictureDecoder([](std::span<const uint8_t>, const PictureInfo&) {
    Picture p;
    p.width = 8;
    p.height = 8;
    p.pixels.resize(64);
    return std::optional<Picture>(p);
  });
  HttpPictureResult r = FetchPicture(client, server.Url("/a.png"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("differs"), std::string::npos);

  HttpClient undecodable;
  undecodable.SetPictureDecoder({});
  EXPECT_NE(FetchPicture(undecodable, server.Url("/a.png")).error.find("no picture decoder"),
            std::string::npos);
}

}  // namespace
}  // namespace tb
