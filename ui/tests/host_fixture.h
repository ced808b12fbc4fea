#pragma once
// A view host on virtual time, for tests of state, motion and input.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/virtual_clock.h"
#include "ui/component.h"
#include "ui/tests/dump_queries.h"
#include "ui/view_host.h"

namespace ui::testing {

class HostTest : public ::testing::Test {
 protected:
  void show(View root, Size size = {200, 100}) { host_ = std::make_unique<ViewHost>(std::move(root), size); }
  // Lets the run loop take its turn (pending rebuilds run) without moving the clock.
  void settle() { ASSERT_TRUE(clock_.advance(platform::Duration::zero())); }
  void advance(double seconds) { ASSERT_TRUE(clock_.advance(platform::seconds(seconds))); }
  base::Json dump() const { return host_->dump(); }
  Rect frame(const std::string& label) const { return frameOf(labelled(dump(), label)); }
  double opacity(const std::string& label) const {
    const base::Json n = labelled(dump(), label);
    return n.contains("opacity") ? n["opacity"].get<double>() : -1;
  }
  bool shows(const std::string& label) const { return labelled(dump(), label).contains("frame"); }
  ViewHost& host() { return *host_; }
  // The placed tree the host shows now, as a window's content is handed it.
  std::shared_ptr<const RenderNode> presented() {
    std::shared_ptr<const RenderNode> shown;
    host_->setOnPresented([&shown](std::shared_ptr<const RenderNode> tree) { shown = std::move(tree); });
    host_->setOnPresented(nullptr);
    return shown;
  }

 private:
  platform::VirtualClock clock_;
  std::unique_ptr<ViewHost> host_;
};

}  // namespace ui::testing
