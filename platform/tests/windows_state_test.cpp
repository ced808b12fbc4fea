// The window list as the state file keeps it for the next process.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/applications.h"
#include "platform/sim/desktop.h"
#include "platform/sim/windows_facet.h"

namespace {

using platform::sim::Desktop;
using platform::sim::WindowsFacet;

TEST(WindowsState, AWindowOfSelfStaysSelfForTheNextProcess) {
  auto& desktop = Desktop::instance();
  auto& windows = desktop.facet<WindowsFacet>();
  auto guard = desktop.lock();
  windows.load(base::Json::parse(R"({"windows": [
      {"number": 7, "ownerPid": "self", "bounds": {"x": 0, "y": 0, "width": 10, "height": 10}},
      {"number": 8, "ownerPid": 4242, "bounds": {"x": 0, "y": 0, "width": 10, "height": 10}}]})"));
  windows.setMinimized(8, true);

  const base::Json saved = windows.save();
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["windows"][0]["ownerPid"], "self");
  EXPECT_EQ(saved["windows"][1]["ownerPid"], 4242);
  // What this process sees is its own process id.
  EXPECT_EQ(windows.dump()[0]["ownerPid"], platform::currentProcessId());
}

// Another process rewrote the list (it raised a window of its own to the front): this process's
// own windows, which the file never holds, stay listed, each still directly in front of the
// window it stood in front of.
TEST(WindowsState, AListAnotherProcessWroteKeepsThisProcesssOwnWindowsInTheirPlaces) {
  auto& desktop = Desktop::instance();
  auto& windows = desktop.facet<WindowsFacet>();
  auto guard = desktop.lock();
  const platform::Rect box{0, 0, 500, 400};
  windows.load(base::Json::parse(R"({"windows": [
      {"number": 1201, "ownerPid": 502, "bounds": {"x": 0, "y": 0, "width": 10, "height": 10}},
      {"number": 1202, "ownerPid": 503, "bounds": {"x": 0, "y": 0, "width": 10, "height": 10}}]})"));
  platform::sim::SimWindow settings;
  settings.info = platform::WindowInfo{4100, 730, "System Settings", "Privacy & Security", 0, box, 1, true};
  windows.placeShellWindow(settings, true);
  platform::sim::SimWindow panel;
  panel.info = platform::WindowInfo{9001, 1, "Guide", "", 0, box, 1, true};
  windows.placeShellWindow(panel, true);

  windows.restore(base::Json::parse(R"({"windows": [
      {"number": 1202, "ownerPid": 503, "bounds": {"x": 0, "y": 0, "width": 10, "height": 10}},
      {"number": 1201, "ownerPid": 502, "bounds": {"x": 0, "y": 0, "width": 10, "height": 10}}]})"));

  std::vector<std::uint32_t> order;
  for (const auto& w : windows.dump()) order.push_back(w["number"].get<std::uint32_t>());
  EXPECT_EQ(order, (std::vector<std::uint32_t>{1202, 9001, 4100, 1201}));
  ASSERT_NE(windows.find(4100), nullptr);
  EXPECT_EQ(windows.find(4100)->info.title, "Privacy & Security");
}

}  // namespace
