/*
 * Turns the JSON text of the advertising configuration into an AdConfig. Parse starts from a
 * default-constructed object and passes its fields by reference to small typed readers, which
 * overwrite a field only when the key is present and its value has the right kind and range. A
 * missing key is silent, while a bad value is logged through Complain, so one mistake does not
 * cost the rest of the settings.
 */
#include "game/ads/ad_config.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace tb {
namespace {

using nlohmann::json;

void Complain(std::string_view key, std::string_view why) {
  Log::Error("ad config: \"" + std::string(key) + "\" " + std::string(why) + "; default kept");
}

// Returns null both for a missing key and for a parent that is not an object. A section written as
// a plain number therefore leaves all its fields at their defaults. The pointer refers into the
// parsed document and lives no longer than it.
const json* Find(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

void ReadBool(const json& object, const char* key, bool& out) {
  if (const json* v = Find(object, key)) {
    if (v->is_boolean()) {
      out = v->get<bool>();
    } else {
      Complain(key, "is not true or false");
    }
  }
}

// Both bounds are inclusive, and the value is compared as 64 bits before it is narrowed:
// 5000000000 is refused instead of being cut down to some int. A number written as 3.0 is a JSON
// float and is refused too.
void ReadInt(const json& object, const char* key, int lo, int hi, int& out) {
  if (const json* v = Find(object, key)) {
    if (v->is_number_integer() && v->get<int64_t>() >= lo && v->get<int64_t>() <= hi) {
      out = static_cast<int>(v->get<int64_t>());
    } else {
      // Appended piece by piece: g++ 12 at -O3 misreads a literal + a temporary string as
      // a copy out of bounds (-Warray-bounds).
      std::string why = "is not a whole number from ";
      why += std::to_string(lo);
      why += " to ";
      why += std::to_string(hi);
      Complain(key, why);
    }
  }
}

// Takes whole and fractional numbers alike, and checks the range in double before narrowing to
// float.
void ReadSeconds(const json& object, const char* key, float lo, float hi, float& out) {
  if (const json* v = Find(object, key)) {
    if (v->is_number() && v->get<double>() >= lo && v->get<double>() <= hi) {
      out = static_cast<float>(v->get<double>());
    } else {
      Complain(key, "is not a number of seconds in range");
    }
  }
}

void ReadText(const json& object, const char* key, std::string& out) {
  if (const json* v = Find(object, key)) {
    if (v->is_string()) {
      out = v->get<std::string>();
    } else {
      Complain(key, "is not text");
    }
  }
}

}  // namespace

AdConfig AdConfig::Parse(std::string_view text) {
  AdConfig config;
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // test catches together with valid JSON of another kind.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Error("ad config is not a JSON object; ads are off");
    return config;
  }
  ReadBool(root, "enabled", config.enabled);
  if (const json* list = Find(root, "providers")) {
    if (list->is_array()) {
      for (const json& name : *list) {
        if (name.is_string()) {
          config.providers.push_back(name.get<std::string>());
        } else {
          Complain("providers", "holds an entry that is not a name");
        }
      }
    } else {
      Complain("providers", "is not a list");
    }
  }
  if (const json* section = Find(root, "interstitial")) {
    // The lower bound of 1 matters: AdMediation takes the request number modulo this value, so a 0
    // from the file must not get through.
    ReadInt(*section, "every", 1, 1000, config.interstitialEvery);
    ReadSeconds(*section, "min_gap_seconds", 0, 86400, config.interstitialMinGap);
    ReadInt(*section, "daily_cap", 0, 100000, config.interstitialDailyCap);
    ReadSeconds(*section, "close_delay_seconds", 0, 60, config.cardCloseDelay);
    ReadText(*section, "title", config.cardTitle);
    ReadText(*section, "message", config.cardMessage);
  }
  if (const json* section = Find(root, "rewarded")) {
    ReadInt(*section, "daily_cap", 0, 100000, config.rewardedDailyCap);
    ReadSeconds(*section, "length_seconds", 1, 120, config.clipLength);
    ReadText(*section, "message", config.clipMessage);
  }
  if (const json* section = Find(root, "banner"))
    ReadText(*section, "message", config.bannerMessage);
  return config;
}

}  // namespace tb
