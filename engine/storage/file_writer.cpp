/*
 * Runs file saves and deletes in ticket order, on a writer thread once Start succeeds and inside
 * the calling method otherwise. Queue hands out the ticket, Do touches the disk with the mutex
 * released, and Finish records the outcome that Result and Pending read. Failure messages gather
 * under the mutex until TakeNews logs them, so the writer thread never logs a failed save itself.
 */
#include "engine/storage/file_writer.h"

#include <system_error>

#include "engine/log/log.h"
#include "engine/storage/files.h"

namespace tb {
namespace {

// Enough to answer for every save the game is still waiting on.
constexpr size_t kFailedKept = 256;

}  // namespace

// Loop returns only when the queue is empty, so joining completes every queued job. TakeNews comes
// after the join to log failures from those last jobs.
FileWriter::~FileWriter() {
  if (!_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stop = true;
  }
  _wake.notify_one();
  _thread.join();
  TakeNews();
}

// A false return leaves the writer usable: with no joinable thread, Queue does each job before
// returning.
bool FileWriter::Start() {
#ifndef __EMSCRIPTEN__
  if (_thread.joinable()) return true;
  try {
    _thread = std::thread([this] { Loop(); });
    return true;
  } catch (const std::system_error& e) {
    Log::Info(std::string("data files: no writer thread (") + e.what() + "); saving in the frame");
  }
#endif
  return false;
}

FileWriter::Ticket FileWriter::Write(const std::filesystem::path& path, std::string text,
                                     std::string_view what, std::string_view failed,
                                     std::string_view then) {
  return Queue(
      Job{0, path, std::move(text), std::string(what), std::string(failed), std::string(then)});
}

FileWriter::Ticket FileWriter::Delete(const std::filesystem::path& path, std::string_view what) {
  return Queue(Job{0, path, std::nullopt, std::string(what), {}, {}});
}

FileWriter::Ticket FileWriter::Queue(Job job) {
  if (!_thread.joinable()) {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      job.ticket = ++_next;
    }
    std::string line;
    // Called without the mutex, which Finish locks for itself.
    const bool saved = Do(job, line);
    Finish(job, saved, std::move(line));
    TakeNews();
    return job.ticket;
  }
  Ticket ticket;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    ticket = job.ticket = ++_next;
    // Counts the unfinished jobs per path and keeps the newest content. After two writes to one
    // path the count is 2 and the text is the second's; finishing the first leaves 1, so the entry
    // stays. The text must be copied before the job is moved into the queue.
    auto& [count, text] = _pending[job.path];
    ++count;
    text = job.text;
    _jobs.push_back(std::move(job));
  }
  _wake.notify_one();
  return ticket;
}

bool FileWriter::Do(const Job& job, std::string& line) {
  std::string error;
  if (job.text) {
    if (WriteFileAtomic(job.path, *job.text, &error)) return true;
    line = job.what + ": " + job.failed + " " + job.path.string() + ": " + error + "; " + job.then;
  } else {
    if (DeleteFile(job.path, &error)) return true;
    line = job.what + ": " + error;
  }
  return false;
}

void FileWriter::Finish(const Job& job, bool saved, std::string line) {
  std::lock_guard<std::mutex> lock(_mutex);
  // Jobs finish in ticket order, so one number marks every ticket up to it as done.
  _done = job.ticket;
  if (!saved) {
    _failed.insert(job.ticket);
    // The set is ordered, so the first element is the oldest failure.
    if (_failed.size() > kFailedKept) _failed.erase(_failed.begin());
    _lines.push_back(std::move(line));
  }
  _failing = !saved;
  if (auto it = _pending.find(job.path); it != _pending.end() && --it->second.first == 0) {
    _pending.erase(it);
  }
}

FileWriter::Outcome FileWriter::Result(Ticket ticket) const {
  std::lock_guard<std::mutex> lock(_mutex);
  if (ticket > _done) return Outcome::Pending;
  return _failed.contains(ticket) ? Outcome::Failed : Outcome::Saved;
}

// Covers tickets above `after` up to and including `upTo`. The two bounds differ only if a failure
// lies between: with ticket 4 failed, (3, 5] reports Failed and (4, 6] does not. A failure is
// reported even while later tickets are pending.
FileWriter::Outcome FileWriter::Result(Ticket after, Ticket upTo) const {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_failed.upper_bound(after) != _failed.upper_bound(upTo)) return Outcome::Failed;
  return upTo > _done ? Outcome::Pending : Outcome::Saved;
}

FileWriter::Ticket FileWriter::LastTicket() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _next;
}

// The outer nullopt means no unfinished job for the path; an inner nullopt means the newest one is
// a delete.
std::optional<std::optional<std::string>> FileWriter::Pending(
    const std::filesystem::path& path) const {
  std::lock_guard<std::mutex> lock(_mutex);
  const auto it = _pending.find(path);
  if (it == _pending.end()) return std::nullopt;
  return it->second.second;
}

void FileWriter::Sync() {
  if (_thread.joinable()) {
    std::unique_lock<std::mutex> lock(_mutex);
    // An empty queue is not enough, since the last job leaves it before its disk work starts.
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
  }
  TakeNews();
}

void FileWriter::TakeNews() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Swapping keeps the lock short, so logging does not hold up the writer.
    lines.swap(_lines);
  }
  for (const std::string& line : lines) Log::Error(line);
}

void FileWriter::Loop() {
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
    if (_jobs.empty()) return;  // stopping, and every save is done
    Job job = std::move(_jobs.front());
    _jobs.pop_front();
    // Set under the same lock as the pop, so Sync cannot see an empty queue and an idle writer in
    // between.
    _busy = true;
    lock.unlock();
    std::string line;
    const bool saved = Do(job, line);
    Finish(job, saved, std::move(line));
    lock.lock();
    _busy = false;
    if (_jobs.empty()) _idle.notify_all();
  }
}

}  // namespace tb
