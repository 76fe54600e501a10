/*
 * Checks the text form of an input recording, one JSON object per line, from single encoded lines
 * up to a whole run played back. Events and run details are encoded and decoded directly, and
 * hand-written texts go through a replayer to show which faults cost one line and which refuse the
 * whole recording. The last test drives an engine through a feed that records, then through a
 * second feed that replays the result while recording again, and compares both the frame traces
 * and the two recordings. Log echo and the log's lines are shared by the whole process, so tests
 * that count or search log lines clear them first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_record.h"
#include "engine/input/input_replayer.h"
#include "engine/input/screen.h"
#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

InputEvent KeyInput(Key key, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  e.down = down;
  return e;
}

InputEvent PointerInput(int id, PointerPhase phase, float x, float y) {
  InputEvent e;
  e.kind = InputEvent::Kind::Pointer;
  e.pointer = {id, phase, {x, y}};
  return e;
}

// The encoders are compared with literal text, so key order, spacing and number form are all part
// of what is pinned here. A change to any of them fails this test even if the line still decodes.
TEST(InputRecord, LinesReadAsTheFormatShowsThem) {
  ReplayMeta meta;
  meta.version = "0.1.0";
  meta.seed = 7;
  meta.start = {"--level", "2"};
  meta.prefs = {{"State", 2}, {"UnlockLevel1", 1}, {"UnlockLevel2", 1}};
  // The window and ads values were not set above, so they come from the defaults of ReplayMeta.
  const std::string metaLine =
      R"({"event": "meta", "version": "0.1.0", "seed": 7, "window": [1280, 720], "ads": "null", )"
      R"("start": ["--level", "2"], "prefs": {"State": 2, "UnlockLevel1": 1, "UnlockLevel2": 1}})";
  EXPECT_EQ(EncodeMeta(meta), metaLine);
  auto decoded = DecodeLine(metaLine);
  ASSERT_TRUE(std::holds_alternative<ReplayMeta>(decoded));
  EXPECT_EQ(std::get<ReplayMeta>(decoded), meta);

  RecordedEvent key{180, RecordedEvent::Kind::Input, KeyInput(Key::Up, true)};
  EXPECT_EQ(EncodeEvent(key), R"({"frame": 180, "event": "key", "key": "Up", "down": true})");
  RecordedEvent tap{300, RecordedEvent::Kind::Input, PointerInput(0, PointerPhase::Down, 160, 600)};
  EXPECT_EQ(EncodeEvent(tap),
            R"({"frame": 300, "event": "pointer", "phase": "down", "id": 0, "x": 160, "y": 600})");
  // A resize carries no input, so that member is left empty and the two numbers after it are the
  // new width and height.
  RecordedEvent resize{12, RecordedEvent::Kind::Resize, {}, 1600, 900};
  EXPECT_EQ(EncodeEvent(resize), R"({"frame": 12, "event": "resize", "window": [1600, 900]})");

  // A sub-pixel position survives exactly.
  RecordedEvent fine{1, RecordedEvent::Kind::Input,
                     PointerInput(2, PointerPhase::Move, 10.3f, 0.1f)};
  // Neither 10.3 nor 0.1 has an exact binary form, so the written text needs enough digits to read
  // back as the same float. If the line decoded to another kind, std::get would throw and fail the
  // test.
  auto back = std::get<RecordedEvent>(DecodeLine(EncodeEvent(fine)));
  EXPECT_EQ(back.input.pointer.position, (Vector2{10.3f, 0.1f}));
  EXPECT_EQ(back.input.pointer.phase, PointerPhase::Move);
  EXPECT_EQ(back.input.pointer.id, 2);
}

TEST(InputRecord, BrokenLinesAreLoggedAndSkipped) {
  Log::SetEcho(false);
  Log::Clear();
  InputReplayer replay;
  // Ten lines: the first and last are good, 2 to 8 each break in their own way, and 9 is blank.
  // Loading still succeeds because usable events remain. The last two end in \r\n, which must read
  // like a plain newline.
  EXPECT_TRUE(replay.LoadText(
      "{\"frame\": 5, \"event\": \"key\", \"key\": \"Space\", \"down\": true}\n"
      "{\"event\": \"meta\", \"seed\": 3}\n"                                   // 2: not first
      "not json\n"                                                             // 3
      "{\"frame\": 6, \"event\": \"key\", \"key\": \"F1\", \"down\": true}\n"  // 4
      "{\"frame\": 6, \"event\": \"key\", \"key\": \"Up\"}\n"                  // 5
      "{\"frame\": 7, \"event\": \"pointer\", \"phase\": \"hover\", \"id\": 0, \"x\": 1, "
      "\"y\": 1}\n"                                                             // 6
      "{\"frame\": 7, \"event\": \"pointer\", \"phase\": \"up\", \"id\": 0}\n"  // 7
      "{\"frame\": 8, \"event\": \"jump\"}\n"                                   // 8
      "\r\n"
      "{\"frame\": 2, \"event\": \"key\", \"key\": \"Space\", \"down\": false}\r\n",
      "script", nullptr));
  EXPECT_FALSE(replay.Meta().has_value());
  for (int line : {2, 3, 4, 5, 6, 7, 8})
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "script line " + std::to_string(line) + ": "))
        << line;
  // The last line has frame 2 after the first line's frame 5. That is logged, but unlike the
  // broken lines the event is kept and sorted into place.
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "out of frame order"));
  // Taking up to frame 100 covers both events and uses them up, which is why the replay counts as
  // finished afterwards.
  auto events = replay.Take(100);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].frame, 2);  // sorted by frame
  EXPECT_EQ(events[1].frame, 5);
  EXPECT_TRUE(replay.Finished());
  Log::SetEcho(true);
}

TEST(InputRecord, AFrameThatIsNoWholeNumberOfTheRunRefusesTheFileNamingTheLine) {
  const std::string good = "{\"frame\": 1, \"event\": \"key\", \"key\": \"Up\", \"down\": true}\n";
  // Each pair is a bad line and the words the error must contain. The values cover a whole number
  // written as a float, the largest signed and unsigned 64-bit integers, a fraction, a string, a
  // negative number and a frame left out. At 60 frames a second a day is 86400 * 60 = 5184000
  // frames.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"frame": 1e15, "event": "key", "key": "Up", "down": true})", "frame 1e+15"},
      {R"({"frame": 9223372036854775807, "event": "key", "key": "Up", "down": true})",
       "frame 9223372036854775807"},
      {R"({"frame": 18446744073709551615, "event": "key", "key": "Up", "down": true})",
       "frame 18446744073709551615"},
      {R"({"frame": 2.5, "event": "key", "key": "Up", "down": true})", "frame 2.5"},
      {R"({"frame": "3", "event": "key", "key": "Up", "down": true})", "frame \"3\""},
      {R"({"frame": -1, "event": "key", "key": "Up", "down": true})", "frame -1"},
      // A day of frames is the longest run a file may claim.
      {R"({"frame": 5184000, "event": "key", "key": "Up", "down": true})", "frame 5184000"},
      {R"({"event": "key", "key": "Up", "down": true})", "event without a \"frame\""},
      {R"({"event": "end", "frame": 5184001})", "frame 5184001"},
      {R"({"event": "end", "frame": 600000000})", "frame 600000000"},
      {R"({"event": "end"})", "event without a \"frame\""},
  };
  for (const auto& [line, says] : cases) {
    SCOPED_TRACE(line);
    InputReplayer replay;
    std::string error;
    EXPECT_FALSE(replay.LoadText(good + line + "\n" + good, "run.jsonl", &error));
    EXPECT_NE(error.find("run.jsonl line 2: " + says), std::string::npos) << error;
    EXPECT_TRUE(replay.Finished()) << "nothing of a refused file is replayed";
  }
  // The largest frames a run can have are still read.
  InputReplayer replay;
  std::string error;
  // Event frames count from 0 while the end line holds a number of frames, so the last event may
  // be at 5183999 and the end at 5184000.
  EXPECT_TRUE(replay.LoadText(R"({"frame": 5183999, "event": "key", "key": "Up", "down": true})"
                              "\n{\"event\": \"end\", \"frame\": 5184000}\n",
                              "run.jsonl", &error))
      << error;
  EXPECT_EQ(replay.EndFrame(), 5184000);
}

// A file is input from anyone: a few bytes must not buy gigabytes of pixels or of log,
// and a file with nothing of a recording in it is refused rather than replayed as nothing.
TEST(InputRecord, AFileCostsNoMoreThanItsSize) {
  Log::SetEcho(false);
  std::string junk(1 << 16, '\0');
  uint32_t x = 12345;
  // A linear congruential generator with a fixed seed gives the same junk on each run. Unsigned
  // overflow wraps by definition, and the top byte is taken because the low bits of such a
  // generator repeat quickly.
  for (char& c : junk) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
  for (const std::string& text :
       {std::string(), std::string(4096, '\0'), std::string(" \n\t\r\n"), junk}) {
    Log::Clear();
    InputReplayer replay;
    std::string error;
    EXPECT_FALSE(replay.LoadText(text, "run.jsonl", &error)) << text.size();
    EXPECT_EQ(error, "run.jsonl: not a recording (no line of one in it)");
    // In 65536 evenly spread bytes about 256 would be newlines, so one message per junk line would
    // go far past this limit.
    EXPECT_LE(Log::Lines().size(), 21u) << "a line of log per line of junk";
  }

  struct Window {
    std::string window;
    bool kept;
  };
  // The limit holds in either orientation, so 4320 x 7680 passes. One pixel more on the long side
  // is refused, and so is a side of zero.
  for (const Window& c : std::vector<Window>{{"[7680, 4320]", true},
                                             {"[4320, 7680]", true},
                                             {"[7681, 4320]", false},
                                             {"[16384, 16384]", false},
                                             {"[0, 720]", false}}) {
    SCOPED_TRACE(c.window);
    Log::Clear();
    InputReplayer replay;
    // The same size is used in the meta line and in a resize. Loading succeeds even when both are
    // dropped, since the end line is still good; a refused window loses the whole meta line, seed
    // included.
    ASSERT_TRUE(replay.LoadText(R"({"event": "meta", "seed": 4, "window": )" + c.window +
                                    "}\n{\"frame\": 2, \"event\": \"resize\", \"window\": " +
                                    c.window + "}\n{\"event\": \"end\", \"frame\": 9}\n",
                                "run.jsonl", nullptr));
    EXPECT_EQ(replay.Meta().has_value(), c.kept);
    EXPECT_EQ(replay.Take(9).size(), c.kept ? 1u : 0u);
    EXPECT_EQ(Log::Contains(LogLevel::Error, "at most 7680 x 4320 pixels"), !c.kept);
  }

  // Bad input is quoted, never in full.
  const std::string huge(1 << 20, 'A');
  // Each line puts a megabyte of text in a different place that an error message quotes: key name,
  // phase, event name and preference name.
  for (const std::string& line :
       {R"({"frame": 1, "event": "key", "key": ")" + huge + R"(", "down": true})",
        R"({"frame": 1, "event": "pointer", "phase": ")" + huge + R"(", "id": 0, "x": 1, "y": 1})",
        R"({"frame": 1, "event": ")" + huge + R"("})",
        R"({"event": "meta", "prefs": {")" + huge + R"(": 1.5}})"}) {
    Log::Clear();
    InputReplayer replay;
    replay.LoadText(line + "\n{\"event\": \"end\", \"frame\": 9}\n", "run.jsonl", nullptr);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_LT(Log::Lines()[0].text.size(), 200u) << Log::Lines()[0].text.substr(0, 200);
    // The quote is cut with an ellipsis and still closed by its quotation mark.
    EXPECT_NE(Log::Lines()[0].text.find("AAAA\u2026\""), std::string::npos);
  }
  InputReplayer replay;
  std::string error;
  // A bad frame is reported through the error string instead of the log, so its length is checked
  // separately.
  EXPECT_FALSE(
      replay.LoadText(R"({"event": "end", "frame": ")" + huge + "\"}", "run.jsonl", &error));
  EXPECT_LT(error.size(), 200u);
  Log::SetEcho(true);
}

TEST(InputRecord, OnlyARegularFileUnderTheReadCapIsAReplay) {
  testing::TempFolder dir;
  std::filesystem::create_directories(dir / "folder.jsonl");
  { std::ofstream(dir / "huge.jsonl") << ""; }
  // Sparse: the size is what is refused, before anything is read.
  std::filesystem::resize_file(dir / "huge.jsonl", kMaxReadBytes + 1);
  // /dev/zero never ends, so it has to be refused by its type before any attempt to read it
  // through. The huge file is one byte over the cap.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/dev/zero", "not a regular file"},
      {(dir / "folder.jsonl").string(), "not a regular file"},
      {(dir / "huge.jsonl").string(), "more than any file the game keeps"},
      {(dir / "missing.jsonl").string(), "no such file"},
  };
  for (const auto& [path, says] : cases) {
    SCOPED_TRACE(path);
    InputReplayer replay;
    std::string error;
    EXPECT_FALSE(replay.Load(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(says), std::string::npos) << error;
  }
}

TEST(InputRecord, TheEndLineGivesTheRunsLengthAndOldFilesKeepTheLastEvent) {
  InputReplayer replay;
  const std::string event = R"({"frame": 40, "event": "key", "key": "Up", "down": true})";
  ASSERT_TRUE(replay.LoadText(event + "\n" + EncodeEnd({300}) + "\n", "a", nullptr));
  EXPECT_EQ(EncodeEnd({300}), R"({"event": "end", "frame": 300})");
  EXPECT_EQ(replay.RunFrames(), 300);
  // The same replayer is loaded again, and the end frame of 300 from the first text must not
  // linger. Without an end line the run lasts through the last event: frame 40, counted from 0,
  // makes 41 frames.
  ASSERT_TRUE(replay.LoadText(event + "\n", "b", nullptr));
  EXPECT_EQ(replay.EndFrame(), std::nullopt);
  EXPECT_EQ(replay.RunFrames(), 41);
  ASSERT_TRUE(replay.LoadText(EncodeEnd({0}), "c", nullptr));
  EXPECT_EQ(replay.RunFrames(), 0);
}

TEST(InputRecord, AStoredStringThatIsNotUtf8IsRecordedReplaced) {
  ReplayMeta meta;
  // The bytes ff and fe never occur in UTF-8, e9 lacks the bytes that should follow it, and c3 is
  // cut off at the end of the name. Each becomes one replacement character, ef bf bd, in names as
  // well as values.
  meta.prefs = {{"moregame", std::string("caf\xe9 \xff\xfe list")}, {"bad\xc3", 1}};
  std::string line;
  ASSERT_NO_THROW(line = EncodeMeta(meta));
  auto decoded = DecodeLine(line);
  ASSERT_TRUE(std::holds_alternative<ReplayMeta>(decoded)) << line;
  const auto& prefs = std::get<ReplayMeta>(decoded).prefs;
  ASSERT_EQ(prefs.size(), 2u);
  EXPECT_EQ(prefs[0].value,
            PrefValue(std::string("caf\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd list")));
  EXPECT_EQ(prefs[1].key, "bad\xef\xbf\xbd");
}

// What one frame of input looks like from the game's side.
std::string Snapshot(const InputState& s) {
  // The form is the window size, then each held key with + in the frame it went down, then each
  // pointer event as id, phase number and whole-pixel position. For example, "1280x720 Up+
  // p0:0@100,600" is Up just pressed and pointer 0 going down.
  std::string out = std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height());
  for (int k = 0; k < kKeyCount; ++k) {
    Key key = static_cast<Key>(k);
    if (s.Key(key)) out += " " + std::string(KeyName(key));
    if (s.KeyDown(key)) out += "+";
  }
  for (const PointerEvent& p : s.PointerEvents()) {
    out += " p" + std::to_string(p.id) + ":" + std::to_string(static_cast<int>(p.phase)) + "@" +
           std::to_string(static_cast<int>(p.position.x)) + "," +
           std::to_string(static_cast<int>(p.position.y));
  }
  return out;
}

// Runs 12 frames; `live` is called before each frame to push device input.
std::vector<std::string> RunFrames(const std::function<void(InputFeed&)>& setUp,
                                   const std::function<void(int, InputFeed&)>& live) {
  Engine engine;
  InputFeed feed(engine.GetInput());
  setUp(feed);
  std::vector<std::string> trace;
  engine.AddHook(Engine::Hook::Input, [&] { trace.push_back(Snapshot(engine.GetInput())); });
  for (int frame = 0; frame < 12; ++frame) {
    // Input is pushed before the frame runs, so what is pushed for frame n shows up in trace entry
    // n.
    live(frame, feed);
    engine.Frame();
  }
  return trace;
}

TEST(InputRecord, ReplayTakesTheRecordedRunsPathFrameForFrame) {
  // Two names are needed because the second run reads the first recording while it writes its own.
  const std::string recorded = ::testing::TempDir() + "/tb_record.jsonl";
  const std::string again = ::testing::TempDir() + "/tb_record_again.jsonl";
  ReplayMeta meta;
  meta.version = "0.1.0";
  meta.seed = 11;

  auto device = [](int frame, InputFeed& feed) {
    switch (frame) {
      case 2:
        feed.Push(KeyInput(Key::Up, true));
        feed.Push(PointerInput(0, PointerPhase::Down, 100, 600));
        break;
      case 3:
        feed.Push(PointerInput(1, PointerPhase::Down, 1200, 650));
        feed.Push(PointerInput(0, PointerPhase::Move, 130, 590));
        break;
      case 5:
        // The resize comes before the pointer's release at 1500,820, a point outside the old 1280
        // x 720 window, so the recording has to keep the order of events within a frame.
        feed.Resize(1600, 900);
        feed.Push(PointerInput(1, PointerPhase::Up, 1500, 820));
        break;
      case 7:
        feed.Push(KeyInput(Key::Up, false));
        feed.Push(KeyInput(Key::Space, true));
        feed.Push(PointerInput(0, PointerPhase::Up, 160, 740));
        break;
      case 9:
        feed.Push(KeyInput(Key::Space, false));
        break;
    }
  };
  std::vector<std::string> live = RunFrames(
      [&](InputFeed& feed) {
        std::string error;
        ASSERT_TRUE(feed.StartRecording(recorded, meta, &error)) << error;
      },
      device);
  EXPECT_EQ(live[2], "1280x720 Up+ p0:0@100,600");
  // Up is still held from frame 2 and so has no +, and pointer 0 is absent because it had no event
  // in this frame.
  EXPECT_EQ(live[5], "1600x900 Up p1:2@1500,820");

  std::vector<std::string> replayed = RunFrames(
      [&](InputFeed& feed) {
        std::string error;
        ASSERT_TRUE(feed.StartReplay(recorded, &error)) << error;
        ASSERT_TRUE(feed.Replay()->Meta().has_value());
        EXPECT_EQ(*feed.Replay()->Meta(), meta);
        ASSERT_TRUE(feed.StartRecording(again, meta, &error)) << error;
      },
      [](int frame, InputFeed& feed) {
        // The device is ignored while a replay runs.
        feed.Push(KeyInput(Key::Left, frame % 2 == 0));
        // If this got through, the snapshots from frame 4 on would start with 800x600, just as the
        // Left presses would add a key that the live run never had.
        if (frame == 4) feed.Resize(800, 600);
      });
  EXPECT_EQ(replayed, live);
  // Both recordings were started with the same meta, so a faithful replay must write the same text
  // again.
  EXPECT_EQ(testing::ReadText(again), testing::ReadText(recorded));
}

}  // namespace
}  // namespace tb
