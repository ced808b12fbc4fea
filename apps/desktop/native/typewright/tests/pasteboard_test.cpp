// The user's pasteboard saved and put back byte for byte around the paste item, and the paste
// text handed out only when an application asks, checked through the control channel.

#include <string>

#include "apps/desktop/native/typewright/tests/probe_fixture.h"
#include "base/base64.h"

namespace typewright_test {
namespace {

const std::string kBinary("{\\rtf1\0\xff\xfe end", 13);

base::Json entry(const std::string& type, const std::string& bytes) {
  return {{"type", type}, {"base64", base::base64Encode(bytes)}};
}

base::Json userPasteboard() {
  return world({{"pasteboard",
                 {{"changeCount", 7},
                  {"items",
                   {{entry("public.utf8-plain-text", "user text"), entry("public.rtf", kBinary),
                     {{"type", "com.example.lazy"}, {"unreadable", true}}},
                    {{{"type", "com.example.gone"}, {"unreadable", true}}}}}}}});
}

class Pasteboard : public ProbeTest {
 protected:
  base::Json contents() { return control().dump("pasteboard"); }
  base::Json read(int pid, const std::string& type = "public.utf8-plain-text") {
    return control().requestOk({{"cmd", "pasteboard-read"}, {"pid", pid}, {"type", type}});
  }
};

TEST_F(Pasteboard, ThePasteTextIsHandedOutOnlyWhenAnApplicationAsks) {
  start(userPasteboard());
  EXPECT_EQ(ask({{"op", "paste-item"}, {"text", "pasted \xe2\x9c\x93"}}), (base::Json{{"saved", 2}}));
  const base::Json pasteItem = contents()["items"];
  EXPECT_EQ(pasteItem, (base::Json{{{{"type", "public.utf8-plain-text"}, {"promisedBy", pid()}},
                                    entry("org.nspasteboard.TransientType", "")}}));

  EXPECT_EQ(read(502)["promised"], true);
  // The provider answers on the probe's run loop, which turns while it waits.
  EXPECT_EQ(ask({{"op", "wait-request"}, {"seconds", 60}}),
            (base::Json{{"requested", true}, {"requestedTypes", {"public.utf8-plain-text"}}}));
  const auto served = control().waitForLog("pasteboard-read");
  ASSERT_TRUE(served.has_value());
  EXPECT_EQ((*served)["pid"], 502);
  EXPECT_EQ((*served)["promised"], true);
  EXPECT_EQ((*served)["base64"], base::base64Encode("pasted \xe2\x9c\x93"));
}

TEST_F(Pasteboard, RestorePutsBackEveryReadableTypeByteForByte) {
  start(userPasteboard());
  ask({{"op", "paste-item"}, {"text", "pasted"}});
  EXPECT_EQ(ask({{"op", "restore"}}), (base::Json{{"restored", true}}));
  const base::Json after = contents();
  // The unreadable type is lost; the item with nothing readable comes back empty.
  EXPECT_EQ(after["items"], (base::Json{{entry("public.utf8-plain-text", "user text"), entry("public.rtf", kBinary)},
                                        base::Json::array()}));
  EXPECT_EQ(after["changeCount"], 9);  // cleared for the paste and for the restore
  // Readers now get the user's contents, not the provider's.
  read(503);
  const auto served = control().waitForLog("pasteboard-read");
  ASSERT_TRUE(served.has_value());
  EXPECT_EQ((*served)["base64"], base::base64Encode("user text"));
  EXPECT_EQ((*served)["promised"], false);
}

TEST_F(Pasteboard, AnEmptyPasteboardIsRestoredEmpty) {
  start(world({{"pasteboard", {{"items", base::Json::array()}}}}));
  EXPECT_EQ(ask({{"op", "paste-item"}, {"text", "x"}}), (base::Json{{"saved", 0}}));
  EXPECT_EQ(ask({{"op", "restore"}}), (base::Json{{"restored", true}}));
  EXPECT_EQ(contents()["items"], base::Json::array());
}

TEST_F(Pasteboard, ARefusedRestoreIsReportedAndLeavesThePasteboardEmpty) {
  start(userPasteboard());
  ask({{"op", "paste-item"}, {"text", "x"}});
  control().set("pasteboard", {{"refuseWrites", true}});
  EXPECT_EQ(ask({{"op", "restore"}}), (base::Json{{"restored", false}}));
  EXPECT_EQ(contents()["items"], base::Json::array());
}

}  // namespace
}  // namespace typewright_test
