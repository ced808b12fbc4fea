// The focused element as the paste sees it: what is read, and what is absent when it cannot be.

#include "apps/desktop/native/typewright/tests/probe_fixture.h"
#include "testkit/case_name.h"

namespace typewright_test {
namespace {

using testkit::PrintTo;

base::Json desktop(bool trusted = true) {
  auto app = [](int pid, base::Json focused, base::Json extra = base::Json::object()) {
    base::Json a{{"pid", pid}, {"windows", {{{"children", {focused}}}}}};
    if (focused.contains("id")) a["focused"] = focused["id"];
    a.update(extra);
    return a;
  };
  return world(
      {{"permissions", {{"grants", {{"accessibility", trusted}}}}},
       {"applications",
        {{"running",
          {{{"pid", 502}, {"name", "Notes"}, {"bundleId", "com.apple.Notes"}},
           {{"pid", 503}, {"name", "Meter"}, {"bundleId", "org.meter"}},
           {{"pid", 504}, {"name", "Accent"}},
           {{"pid", 505}, {"name", "Frozen"}, {"bundleId", "org.frozen"}},
           {{"pid", 506}, {"name", "Blank"}, {"bundleId", "org.blank"}}}},
         {"frontmost", 502}}},
       {"accessibility",
        {{"applications",
          {app(502, {{"id", "body"}, {"role", "AXTextArea"}, {"value", "Buy milk today"},
                     {"AXSelectedText", "milk"}, {"AXSelectedTextRange", {{"range", {4, 4}}}}}),
           app(503, {{"id", "dial"}, {"role", "AXSlider"}, {"value", 42}}),
           app(504, {{"id", "f"}, {"role", "AXTextField"}, {"value", "e\xcc\x81"}}),
           app(505, {{"id", "f"}, {"role", "AXTextField"}, {"value", "x"}}, {{"hung", true}}),
           app(506, {{"role", "AXTextField"}, {"value", "nobody"}})}}}}});
}

struct SnapshotCase {
  const char* name;
  bool trusted;
  int pid;
  base::Json expected;  // the fields that must be as given
};

class FocusedSnapshot : public ProbeTest, public ::testing::WithParamInterface<SnapshotCase> {};

TEST_P(FocusedSnapshot, ReadsWhatItCanAndLeavesTheRestAbsent) {
  start(desktop(GetParam().trusted));
  const base::Json s = ask({{"op", "snapshot"}, {"pid", GetParam().pid}});
  for (const auto& [key, value] : GetParam().expected.items()) EXPECT_EQ(s[key], value) << key << " in " << s;
}

const base::Json kBare{{"role", nullptr},         {"value", nullptr},
                       {"selectedText", nullptr}, {"selectedRange", nullptr},
                       {"numberOfCharacters", nullptr}, {"valueChars", nullptr}};

INSTANTIATE_TEST_SUITE_P(
    Table, FocusedSnapshot,
    ::testing::Values(
        SnapshotCase{"TextAreaWithSelection", true, 502,
                     {{"appName", "Notes"}, {"bundleId", "com.apple.Notes"}, {"pid", 502}, {"role", "AXTextArea"},
                      {"value", "Buy milk today"}, {"selectedText", "milk"}, {"selectedRange", {4, 4}},
                      {"numberOfCharacters", 14}, {"valueChars", 14}, {"selectedTextChars", 4},
                      {"selectedRangeFingerprint", "4:4"}}},
        SnapshotCase{"NumberValueIsItsDecimalText", true, 503, {{"role", "AXSlider"}, {"value", "42"}}},
        SnapshotCase{"CombiningAccentIsOneCharacterOfTwoUnits", true, 504,
                     {{"bundleId", nullptr}, {"value", "e\xcc\x81"}, {"valueChars", 1}, {"numberOfCharacters", 2}}},
        SnapshotCase{"WithoutTrustOnlyTheApplication", false, 502, [] {
                       base::Json e = kBare;
                       e.update({{"appName", "Notes"}, {"bundleId", "com.apple.Notes"}, {"pid", 502}});
                       return e;
                     }()},
        SnapshotCase{"HungApplicationTimesOut", true, 505, kBare},
        SnapshotCase{"NoFocusedElement", true, 506, kBare}),
    testkit::CaseName());

// The field's count is the accessibility interface's, in UTF-16 units, taken as it comes; the
// snapshot's own count of the value is in user-perceived characters. Bytes count neither.
struct CountCase {
  const char* name;
  const char* value;
  int units;
  int characters;
};

class FieldCounts : public ProbeTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(FieldCounts, AreUtf16UnitsFromTheFieldAndCharactersFromTheValue) {
  base::Json scenario = desktop();
  scenario["accessibility"]["applications"][0]["windows"][0]["children"][0]["value"] = GetParam().value;
  start(scenario);
  const base::Json s = ask({{"op", "snapshot"}, {"pid", 502}});
  EXPECT_EQ(s["value"], GetParam().value);
  EXPECT_EQ(s["numberOfCharacters"], GetParam().units);
  EXPECT_EQ(s["valueChars"], GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FieldCounts,
    ::testing::Values(CountCase{"Ascii", "milk", 4, 4},
                      CountCase{"PrecomposedAccent", "caf\u00e9", 4, 4},            // 5 bytes
                      CountCase{"CombiningAccent", "cafe\u0301", 5, 4},             // 6 bytes
                      CountCase{"EmojiOutsideTheBasicPlane", "ok \U0001F44D", 5, 4},  // 7 bytes
                      CountCase{"FlagOfTwoRegionalIndicators", "\U0001F1EB\U0001F1F7", 4, 1},
                      CountCase{"Cjk", "\u725b\u5976", 2, 2}),                     // 6 bytes
    testkit::CaseName());

}  // namespace
}  // namespace typewright_test
