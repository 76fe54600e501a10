#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tb {

// Whole data files saved away from the frame: each save is an atomic replace
// (WriteFileAtomic), so a file is always its old or its new content, whenever the
// process dies; the wait for the disk happens on a thread of the writer's own.
//
// Saves are done one at a time in the order they were asked for, so the last save of a
// file is what the file ends up holding. Until a save is done, ReadWholeFile and
// FileExists answer with what it will leave (the pending text, or no file for a pending
// delete), so the game reads back what it saved at once. Destruction finishes every
// save still queued.
//
// Without Start() (tests, a platform without threads) every save is done in the call.
class FileWriter {
 public:
  using Ticket = uint64_t;
  enum class Outcome { Pending, Saved, Failed };

  FileWriter() = default;
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Starts the writer thread; false (saves stay in the call) when none can be had.
  bool Start();
  bool InBackground() const { return _thread.joinable(); }

  // Queues `text` to replace the file at `path` / the file's removal. `what` names the
  // saver in the log ("data file", "my maps"), `failed` and `then` word a failure:
  // "<what>: <failed> <path>: <reason>; <then>". The ticket tells the outcome later.
  Ticket Write(const std::filesystem::path& path, std::string text, std::string_view what,
               std::string_view failed = "cannot save",
               std::string_view then = "the file keeps its earlier content");
  Ticket Delete(const std::filesystem::path& path, std::string_view what);
  Outcome Result(Ticket ticket) const;
  // For the saves after `after` up to `upTo`: Failed once any of them has failed, else
  // Pending while any is queued, else Saved.
  Outcome Result(Ticket after, Ticket upTo) const;
  // The ticket of the last save asked for (0 before the first).
  Ticket LastTicket() const;

  // What a save still queued will leave at `path`: nullopt when none is queued; the
  // text, or nullopt inside for a delete.
  std::optional<std::optional<std::string>> Pending(const std::filesystem::path& path) const;

  // Waits until every save asked for so far is done.
  void Sync();
  // True while the last save done failed (until one succeeds).
  bool Failing() const { return _failing.load(); }
  // On the frame thread: logs what the writer thread has to say.
  void TakeNews();

 private:
  struct Job {
    Ticket ticket = 0;
    std::filesystem::path path;
    std::optional<std::string> text;  // nullopt: delete
    std::string what;
    std::string failed;
    std::string then;
  };

  Ticket Queue(Job job);
  // Does one save; fills `line` with an error for the log.
  static bool Do(const Job& job, std::string& line);
  void Finish(const Job& job, bool saved, std::string line);
  void Loop();

  std::thread _thread;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::deque<Job> _jobs;
  bool _busy = false;
  bool _stop = false;
  Ticket _next = 0;
  Ticket _done = 0;
  // Tickets that failed, the oldest let go once many have.
  std::set<Ticket> _failed;
  // Per path: the queued (not yet done) saves' count and the last one's text.
  std::map<std::filesystem::path, std::pair<int, std::optional<std::string>>> _pending;
  std::vector<std::string> _lines;
  std::atomic<bool> _failing{false};
};

}  // namespace tb
