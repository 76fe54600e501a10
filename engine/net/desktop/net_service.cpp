/*
 * Runs HTTP GETs off the frame thread, on two threads of its own. Start checks the address and
 * queues a Transfer; the transfer thread drives the queued ones on one libcurl multi handle and
 * follows redirects itself, checking each hop; the worker then runs the request's work; Poll, on
 * the frame thread, calls its callback. Each hand-over between threads is a list under its own
 * mutex, and a shared cancelled flag lets the stages drop a request early. The threads start with
 * the first accepted request and are joined in the destructor.
 */
#include "engine/net/net_service.h"

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/curl_api.h"
#include "engine/net/fetch_address.h"
#include "engine/net/network.h"
#include "engine/text/utf8.h"

// Without it a transfer cancelled during a resolve joins the resolver thread (up to the
// system resolver's own time-out) on the transfer thread, and the service's destructor
// with it.
#if LIBCURL_VERSION_NUM >= 0x075700
#define TB_CURL_QUICK_EXIT 1
#endif

namespace tb {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Fields are grouped by the thread that may touch them. What crosses between threads sits behind
// inboxMutex, jobMutex or doneMutex, and no two of these are held at once, so they need no locking
// order.
struct NetService::Impl {
  // One request on the transfer thread, kept across its redirects. While an easy handle exists,
  // libcurl holds raw pointers to this object and its error buffer, so it lives behind a
  // unique_ptr and its address must not change.
  struct Transfer {
    HttpRequestId id = 0;
    HttpOptions options;
    HttpClient::Work work;
    // Shared with the Live entry and later the Job, so that Cancel reaches the request at
    // whichever stage it is.
    std::shared_ptr<std::atomic<bool>> cancelled;

    std::string url;  // the hop in flight
    bool plainHttp = false;
    int redirects = 0;
    // Set once in Start, so time spent in the queue and on earlier hops counts against the same
    // limit.
    Clock::time_point deadline;

    CURL* easy = nullptr;
    std::string body;
    bool overCap = false;
    std::string refused;  // why the open-socket check refused the address, if it did
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Impl* impl = nullptr;
  };

  // An ended transfer on its way to the worker. It owns what it needs, because the Transfer is
  // destroyed before the job is handed over.
  struct Job {
    HttpRequestId id = 0;
    HttpClient::Work work;
    std::shared_ptr<std::atomic<bool>> cancelled;
    HttpClient::Outcome outcome;
  };

  // A request has an entry from Start until Poll reports it or Cancel drops it. Without an entry
  // its callback does not run.
  struct Live {
    HttpClient::Done done;
    std::shared_ptr<std::atomic<bool>> cancelled;
  };

  explicit Impl(const NetServiceOptions& o) : options(o) {}

  const NetServiceOptions options;

  // Frame thread only.
  std::map<HttpRequestId, Live> live;
  std::vector<std::pair<HttpRequestId, HttpClient::Outcome>> early;  // failed at Start
  HttpRequestId nextId = 1;
  bool delivering = false;
  bool started = false;

  // Frame thread → transfer thread.
  std::mutex inboxMutex;
  std::vector<std::unique_ptr<Transfer>> incoming;
  std::vector<HttpRequestId> cancels;
  bool stopTransfers = false;
  const CurlApi* curl = nullptr;  // set by StartThreads
  CURLM* multi = nullptr;
  CURLSH* share = nullptr;
  std::thread transferThread;

  // Transfer thread (and Start, for failures) → worker.
  std::mutex jobMutex;
  std::condition_variable jobReady;
  std::deque<Job> jobs;
  bool stopWorker = false;
  std::thread worker;

  // Worker → frame thread.
  std::mutex doneMutex;
  std::vector<std::pair<HttpRequestId, HttpClient::Outcome>> finished;

  std::atomic<uint64_t> transfers{0};
  std::atomic<uint64_t> socketsOpened{0};
  std::atomic<uint64_t> socketsRefused{0};

  bool StartThreads(std::string* error);
  void StopThreads();
  void RunTransfers();
  void RunWorker();
  bool Launch(Transfer& transfer, std::string* error);
  void EndTransfer(std::map<HttpRequestId, std::unique_ptr<Transfer>>& active, Transfer& t,
                   CURLcode code);
  void Hand(Job job);

  static size_t Write(char* data, size_t size, size_t count, void* user);
  static curl_socket_t OpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address);
};

// Counts the bytes as they arrive, before storing them. With a cap of 4194304 and 4190000 bytes
// held, a block of 16384 would make 4206384, so it is refused whole; a body of exactly the cap
// passes. A cancelled request stops here too, but without being marked as too large.
size_t NetService::Impl::Write(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  if (t->body.size() + bytes > t->options.maxBodyBytes || t->cancelled->load()) {
    t->overCap = !t->cancelled->load();
    return 0;  // libcurl aborts the transfer with CURLE_WRITE_ERROR
  }
  t->body.append(data, bytes);
  return bytes;
}

curl_socket_t NetService::Impl::OpenSocket(void* user, curlsocktype /*purpose*/,
                                           curl_sockaddr* address) {
  auto* t = static_cast<Transfer*>(user);
  std::string why = RefusedAddress(&address->addr, t->impl->options.allowLoopback);
  if (!why.empty()) {
    t->refused = why;
    ++t->impl->socketsRefused;
    return CURL_SOCKET_BAD;
  }
  curl_socket_t s = socket(address->family, address->socktype, address->protocol);
  if (s != CURL_SOCKET_BAD) ++t->impl->socketsOpened;
  return s;
}

// Called from Start on the frame thread. `started` is set only once the multi handle exists, so a
// failed set-up is tried again by the next request and leaves StopThreads nothing to join.
bool NetService::Impl::StartThreads(std::string* error) {
  if (started) return true;
  curl = Curl(error);
  if (!curl) return false;
  multi = curl->multi_init();
  if (!multi) {
    *error = "no transfer handle";
    return false;
  }
  started = true;
  share = curl->share_init();
  // The share is optional: without it transfers still run, but resolved names and TLS sessions are
  // not shared through it between the easy handles, of which each hop has a new one.
  if (share) {
    // Only the transfer thread uses these handles, so the share needs no locks.
    curl->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  transferThread = std::thread([this] { RunTransfers(); });
  worker = std::thread([this] { RunWorker(); });
  return true;
}

// The order matters: the transfer thread is joined first because it feeds the worker and uses the
// multi handle. Only when both threads are gone are the multi handle and then the share freed.
void NetService::Impl::StopThreads() {
  if (!started) return;
  {
    std::lock_guard lock(inboxMutex);
    stopTransfers = true;
  }
  curl->multi_wakeup(multi);
  transferThread.join();
  {
    std::lock_guard lock(jobMutex);
    stopWorker = true;
  }
  jobReady.notify_all();
  worker.join();
  curl->multi_cleanup(multi);
  if (share) curl->share_cleanup(share);
}

void NetService::Impl::Hand(Job job) {
  {
    std::lock_guard lock(jobMutex);
    jobs.push_back(std::move(job));
  }
  jobReady.notify_one();
}

// Starts one hop of a transfer on a fresh easy handle. The time limit is what is left until the
// deadline: with 30000 ms in all and 12000 ms used before a redirect, the next hop gets 18000 ms.
// On failure `*error` is set and no handle is left behind.
bool NetService::Impl::Launch(Transfer& t, std::string* error) {
  auto remaining =
      std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - Clock::now()).count();
  // This must be caught here, since libcurl reads a time-out of 0 as no time-out at all.
  if (remaining <= 0) {
    *error = "timed out";
    return false;
  }
  CURL* easy = curl->easy_init();
  if (!easy || !multi) {
    if (easy) curl->easy_cleanup(easy);
    *error = "could not create a transfer";
    return false;
  }
  t.body.clear();
  t.overCap = false;
  t.refused.clear();
  t.errorBuffer[0] = '\0';
  // Each hop allows exactly the one protocol its address was checked for; redirects are
  // never followed by libcurl itself (see EndTransfer).
  const char* protocol = t.plainHttp ? "http" : "https";
  // The chain stops at the first option that cannot be set and the handle is then dropped, so no
  // transfer runs without its protocol limit, certificate checks or address check.
  // MAXFILESIZE_LARGE stops a body whose announced length is too big; Write covers those with no
  // length or a false one.
  bool set =
      curl->easy_setopt(easy, CURLOPT_URL, t.url.c_str()) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocol) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 24L * 3600L) == CURLE_OK &&
      (options.caFile.empty() ||
       curl->easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str()) == CURLE_OK) &&
      curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.options.connectTimeoutMs) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining)) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                        static_cast<curl_off_t>(t.options.maxBodyBytes)) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      // A proxy would connect for us, out of reach of the address check.
      curl->easy_setopt(easy, CURLOPT_PROXY, "") == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Impl::OpenSocket) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &t) == CURLE_OK &&
#ifdef TB_CURL_QUICK_EXIT
      curl->easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
#endif
      (!share || curl->easy_setopt(easy, CURLOPT_SHARE, share) == CURLE_OK) &&
      (options.userAgent.empty() ||
       curl->easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str()) == CURLE_OK) &&
      curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Write) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_WRITEDATA, &t) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer) == CURLE_OK &&
      curl->easy_setopt(easy, CURLOPT_PRIVATE, &t) == CURLE_OK;
  if (!set || curl->multi_add_handle(multi, easy) != CURLM_OK) {
    curl->easy_cleanup(easy);
    *error = "could not set up the transfer";
    return false;
  }
  // Set only after the handle has joined the multi handle, so a non-null `easy` is one that has to
  // be removed from it and freed.
  t.easy = easy;
  return true;
}

// Decides what a finished hop means: a failure, a redirect to launch, or a result for the worker.
// On a launched redirect it returns early and the transfer stays in `active` under the same id;
// otherwise the transfer is erased and its outcome handed on.
void NetService::Impl::EndTransfer(std::map<HttpRequestId, std::unique_ptr<Transfer>>& active,
                                   Transfer& t, CURLcode code) {
  long status = 0;
  curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  std::string error;
  if (code != CURLE_OK) {
    // Refusals made by Write and OpenSocket reach this point as general libcurl errors, so their
    // own reasons are looked at first. `refused` counts only when the transfer failed, as a host
    // with several addresses may still be reached through another one.
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      error = "body larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
    } else if (!t.refused.empty()) {
      error = "connection refused: the host resolved to " + t.refused;
    } else {
      error = curl->easy_strerror(code);
      if (t.errorBuffer[0]) error += std::string(": ") + t.errorBuffer;
    }
  } else if (status >= 300 && status < 400) {
    char* location = nullptr;
    // libcurl gives the target as an absolute address, with a relative Location already resolved.
    // The string belongs to the easy handle, so it has to be checked and copied before that handle
    // is freed below.
    curl->easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    if (!location) {
      // With maxRedirects at 5, five redirects are followed and the sixth fails.
      error = "HTTP status " + std::to_string(status) + " without a location";
    } else if (t.redirects >= t.options.maxRedirects) {
      error = "more than " + std::to_string(t.options.maxRedirects) + " redirects";
    } else {
      FetchAddress next = CheckFetchAddress(location, options.allowLoopback);
      if (!next.allowed) {
        error = "redirect refused: " + next.reason;
      } else {
        curl->multi_remove_handle(multi, t.easy);
        curl->easy_cleanup(t.easy);
        // Cleared so that, if Launch fails, the clean-up below does not free the old handle a
        // second time; the error from Launch then goes out as the result.
        t.easy = nullptr;
        t.url = next.url;
        t.plainHttp = next.plainHttp;
        ++t.redirects;
        if (Launch(t, &error)) return;
      }
    }
  } else if (status < 200 || status >= 300) {
    error = "HTTP status " + std::to_string(status);
  }
  if (t.easy) {
    curl->multi_remove_handle(multi, t.easy);
    curl->easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  Job job;
  job.id = t.id;
  job.work = std::move(t.work);
  job.cancelled = t.cancelled;
  job.outcome.result.ok = error.empty();
  job.outcome.result.status = status;
  job.outcome.result.url = t.url;
  job.outcome.result.error = std::move(error);
  // A failed transfer hands on no partial body: nothing half-read reaches a parser.
  if (job.outcome.result.ok) job.outcome.body = std::move(t.body);
  // Destroys `t`, so what the job needs has been moved or copied out of it above.
  active.erase(t.id);
  Hand(std::move(job));
}

void NetService::Impl::RunTransfers() {
  std::map<HttpRequestId, std::unique_ptr<Transfer>> active;
  while (true) {
    std::vector<std::unique_ptr<Transfer>> arrived;
    std::vector<HttpRequestId> dropped;
    {
      std::lock_guard lock(inboxMutex);
      if (stopTransfers) break;
      // Swapping empties both lists under a short lock, so the frame thread never waits for
      // libcurl's work.
      arrived.swap(incoming);
      dropped.swap(cancels);
    }
    for (auto& t : arrived) {
      // A request cancelled before it was picked up needs no handle; its id in `cancels` then
      // finds nothing in `active`.
      if (t->cancelled->load()) continue;
      std::string error;
      Transfer& ref = *t;
      HttpRequestId id = t->id;
      active.emplace(id, std::move(t));
      // A transfer that cannot be launched leaves `active` at once, so the ones that stay there
      // have a handle. The loops that remove handles rely on this. The failure still goes through
      // the worker, like other results.
      if (!Launch(ref, &error)) {
        Job job;
        job.id = id;
        job.work = std::move(ref.work);
        job.cancelled = ref.cancelled;
        job.outcome.result.url = ref.url;
        job.outcome.result.error = std::move(error);
        active.erase(id);
        Hand(std::move(job));
      }
    }
    for (HttpRequestId id : dropped) {
      auto it = active.find(id);
      if (it == active.end()) continue;
      // Never waits: a resolve still running is left behind (CURLOPT_QUICK_EXIT).
      curl->multi_remove_handle(multi, it->second->easy);
      curl->easy_cleanup(it->second->easy);
      active.erase(it);
    }
    int running = 0;
    curl->multi_perform(multi, &running);
    // The messages are copied out first, because EndTransfer removes and adds handles, and a
    // message does not outlive the removal of its handle.
    std::vector<std::pair<Transfer*, CURLcode>> done;
    int left = 0;
    while (CURLMsg* message = curl->multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      char* priv = nullptr;
      curl->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &priv);
      done.emplace_back(reinterpret_cast<Transfer*>(priv), message->data.result);
    }
    for (auto [t, code] : done) EndTransfer(active, *t, code);
    // New work and cancels wake the wait through curl_multi_wakeup.
    curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Reached on shutdown only. The handles must leave the multi handle before StopThreads frees it;
  // no job is made of them, so their callbacks never run.
  for (auto& [id, t] : active) {
    curl->multi_remove_handle(multi, t->easy);
    curl->easy_cleanup(t->easy);
  }
}

// Takes jobs one at a time in the order they were handed over, and runs the work with no lock
// held, so a slow decode does not block the transfer thread. On shutdown, jobs still queued are
// dropped.
void NetService::Impl::RunWorker() {
  while (true) {
    Job job;
    {
      std::unique_lock lock(jobMutex);
      jobReady.wait(lock, [this] { return stopWorker || !jobs.empty(); });
      if (stopWorker) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    // Spares the work for a request nobody waits for. A cancel that comes while the work runs is
    // caught in Poll, where the id is no longer live.
    if (job.cancelled->load()) continue;
    if (job.work) job.work(job.outcome);
    // Frees whatever the work captured here, before the result becomes visible to the frame
    // thread.
    job.work = nullptr;
    std::lock_guard lock(doneMutex);
    finished.emplace_back(job.id, std::move(job.outcome));
  }
}

NetService::NetService(NetServiceOptions options)
    : _options(options), _impl(std::make_unique<Impl>(_options)) {}

// Requests still pending are dropped without a callback, since callbacks run only from Poll.
NetService::~NetService() {
  _impl->StopThreads();
  ForgetIfCurrent(this);
}

// The live entry is made before the checks, so a request refused at once has an id too and its
// callback comes from the next Poll, never from inside this call.
HttpRequestId NetService::Start(std::string_view url, const HttpOptions& options,
                                HttpClient::Work work, HttpClient::Done done) {
  Impl& impl = *_impl;
  HttpRequestId id = impl.nextId++;
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  impl.live.emplace(id, Impl::Live{std::move(done), cancelled});

  // Uses `work` by reference, so it may be called only before `work` is moved into the transfer.
  // The work runs here on the frame thread, and the result waits in `early`.
  auto fail = [&](std::string error) {
    HttpClient::Outcome outcome;
    outcome.result.url = std::string(url);
    outcome.result.error = std::move(error);
    // Failures carry no body, so what the worker would do with them is cheap.
    if (work) work(outcome);
    impl.early.emplace_back(id, std::move(outcome));
    return id;
  };
  if (!Network::Enabled()) return fail("the network is switched off");
  FetchAddress address = CheckFetchAddress(url, _options.allowLoopback);
  if (!address.allowed) return fail("address refused: " + address.reason);

  std::string setUp;
  if (!impl.StartThreads(&setUp)) return fail("the network could not be set up: " + setUp);
  auto t = std::make_unique<Impl::Transfer>();
  t->id = id;
  t->options = options;
  t->work = std::move(work);
  t->cancelled = cancelled;
  t->url = address.url;
  t->plainHttp = address.plainHttp;
  t->deadline = Clock::now() + std::chrono::milliseconds(options.totalTimeoutMs);
  t->impl = _impl.get();
  {
    std::lock_guard lock(impl.inboxMutex);
    impl.incoming.push_back(std::move(t));
  }
  ++impl.transfers;
  // Comes after the push, so the woken thread finds the transfer. multi_wakeup is the one multi
  // call libcurl allows from another thread while the handle is in use.
  impl.curl->multi_wakeup(impl.multi);
  return id;
}

void NetService::Cancel(HttpRequestId id) {
  Impl& impl = *_impl;
  auto it = impl.live.find(id);
  if (it == impl.live.end()) return;
  // The flag goes first: it stops a transfer not yet launched, a body being written or a job in
  // the worker's queue. The id queued below is what frees the handle of a transfer in flight.
  it->second.cancelled->store(true);
  impl.live.erase(it);
  if (!impl.started) return;
  {
    std::lock_guard lock(impl.inboxMutex);
    impl.cancels.push_back(id);
  }
  impl.curl->multi_wakeup(impl.multi);
}

void NetService::Poll() {
  Impl& impl = *_impl;
  if (impl.delivering) return;  // a callback polling again would deliver out of order
  // Results are gathered into a local batch, early failures first, so callbacks run with no lock
  // held and may start requests that add to `early` again.
  std::vector<std::pair<HttpRequestId, HttpClient::Outcome>> batch = std::move(impl.early);
  impl.early.clear();
  if (impl.started) {
    std::lock_guard lock(impl.doneMutex);
    for (auto& item : impl.finished) batch.push_back(std::move(item));
    impl.finished.clear();
  }
  if (batch.empty()) return;
  impl.delivering = true;
  for (auto& [id, outcome] : batch) {
    // Looked up for each item, because a callback earlier in this batch may have cancelled it.
    auto it = impl.live.find(id);
    if (it == impl.live.end()) continue;  // cancelled meanwhile
    // The callback is moved out and the entry erased before the call, so the request no longer
    // counts as pending while its callback runs, and cancelling its own id there does nothing.
    HttpClient::Done done = std::move(it->second.done);
    impl.live.erase(it);
    if (!outcome.result.ok) {
      Log::Error("HTTP GET " + StripControlCharacters(outcome.result.url) +
                 " failed: " + StripControlCharacters(outcome.result.error));
    }
    if (done) done(outcome);
  }
  impl.delivering = false;
}

size_t NetService::Pending() const {
  return _impl->live.size();
}

// The three counters are read one after another, not as one snapshot. `transfers` counts accepted
// requests, so redirect hops do not add to it.
NetService::Counts NetService::Count() const {
  return {_impl->transfers.load(), _impl->socketsOpened.load(), _impl->socketsRefused.load()};
}

}  // namespace tb
