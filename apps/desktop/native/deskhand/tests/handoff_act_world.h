#pragma once
// The world of the act and raise tests: "Forms" (pid 700) with one window of fields and
// buttons that behave in every way an act can meet, and "Cover" (pid 701), whose small window
// floats over Forms' title bar and over one of its buttons.

#include "apps/desktop/native/deskhand/tests/handoff_fixture.h"

namespace deskhand_test {

inline constexpr int kFormsPid = 700;
inline constexpr int kCoverPid = 701;

// `frontmost` and Forms' activation behaviour ("immediate", "refused" or seconds) vary.
inline base::Json formsActWorld(int frontmost = kFormsPid, base::Json activation = "immediate",
                                base::Json windowExtras = base::Json::object()) {
  base::Json sections = base::Json::parse(R"({
    "applications": {"running": [{"pid": 700, "name": "Forms"}, {"pid": 701, "name": "Cover"}]},
    "windows": {"windows": [
      {"number": 3002, "ownerPid": 701, "layer": 3, "bounds": {"x": 350, "y": 100, "width": 100, "height": 20}},
      {"number": 3001, "ownerPid": 700, "bounds": {"x": 100, "y": 100, "width": 600, "height": 400}}]},
    "accessibility": {"applications": [{"pid": 700, "windows": [{"window": 3001, "title": "Order", "children": [
      {"role": "AXButton", "title": "Save", "frame": [120, 140, 80, 24]},
      {"role": "AXTextField", "title": "Name", "value": "old", "frame": [120, 180, 200, 24]},
      {"role": "AXTextField", "title": "Code", "setValue": "refuse", "value": "x", "frame": [120, 220, 200, 24]},
      {"role": "AXTextField", "title": "Upper", "setValue": "uppercase", "frame": [120, 260, 200, 24]},
      {"role": "AXTextField", "subrole": "AXSecureTextField", "title": "PIN", "frame": [120, 300, 200, 24]},
      {"role": "AXButton", "title": "Broken", "pressFails": true, "frame": [300, 140, 80, 24]},
      {"role": "AXButton", "title": "Ghost", "pressFails": true, "frame": [400, 140, 0, 24]},
      {"role": "AXButton", "title": "Send", "enabled": false, "frame": [500, 140, 80, 24]},
      {"role": "AXTextField", "title": "Slippery", "setValue": "refuse", "dropsFocusAfter": 2, "frame": [120, 340, 200, 24]},
      {"role": "AXTextField", "title": "Stubborn", "setValue": "refuse", "refusesFocus": true, "frame": [120, 380, 200, 24]},
      {"role": "AXButton", "title": "Covered", "pressFails": true, "frame": [360, 102, 40, 10]},
      {"role": "AXTextField", "subrole": "AXSecureTextField", "title": "Short PIN", "maxLength": 3, "frame": [400, 180, 200, 24]},
      {"role": "AXTextField", "subrole": "AXSecureTextField", "title": "Mute PIN", "hidesCount": true, "frame": [400, 220, 200, 24]}
    ]}]}]}
  })");
  sections["applications"]["frontmost"] = frontmost;
  sections["applications"]["running"][0]["activation"] = std::move(activation);
  for (auto& [key, value] : windowExtras.items()) sections["accessibility"]["applications"][0]["windows"][0][key] = value;
  return world(std::move(sections));
}

inline base::Json actRequest(const std::string& ref, const std::string& kind, base::Json extra = base::Json::object()) {
  base::Json request = {{"op", "act"}, {"pid", kFormsPid}, {"ref", ref}, {"kind", kind}};
  for (auto& [key, value] : extra.items()) request[key] = value;
  return request;
}

}  // namespace deskhand_test
