// The window list as the state file keeps it for the next process.

#include <gtest/gtest.h>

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

}  // namespace
