#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/frame/engine.h"
#include "engine/log/log.h"

namespace tb::testing {

// A fresh engine per test, with the log silenced and cleared.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    Log::SetEcho(false);
    Log::Clear();
  }
  ~EngineTest() override { Log::SetEcho(true); }

  // Declared before the engine: its teardown still writes here.
  std::vector<std::string> log;
  Engine engine;
};

// Writes "<name>.<Hook>" to a shared journal for every lifecycle call.
class Journal : public Behaviour {
 public:
  Journal(std::vector<std::string>* out, std::string name) : _out(out), _name(std::move(name)) {}
  void Note(const std::string& what) { _out->push_back(_name + "." + what); }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  std::vector<std::string>* _out;
  std::string _name;
};

}  // namespace tb::testing
