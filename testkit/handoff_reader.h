#pragma once
// deskhand started by its signed host for one handoff request, as the host application runs it,
// on the user session that a state file names: a reader of the accessibility tree of a program
// on the same desktop, from a process of its own.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "base/json.h"
#include "testkit/host_bundle.h"
#include "testkit/program.h"

namespace testkit {

class HandoffReader {
 public:
  explicit HandoffReader(std::string stateFile) : stateFile_(std::move(stateFile)) {}

  // deskhand's reply to `request`, or null.
  base::Json ask(const base::Json& request) {
    if (!bundle_) {
      HostBundleLayout layout;
      layout.program = binaryPath("deskhand");
      bundle_.emplace(HostBundle::create(layout));
    }
    auto options = bundle_->launch({"--handoff"}, {}, {{"clock", {{"virtual", true}, {"autoAdvance", true}}}});
    options.stateFile = stateFile_;
    Program p = Program::start(std::move(options));
    p.writeLine(request.dump());
    p.closeStdin();
    const auto reply = p.readJsonLine();
    EXPECT_TRUE(p.wait());
    return reply ? *reply : base::Json(nullptr);
  }

 private:
  std::string stateFile_;
  std::optional<HostBundle> bundle_;
};

}  // namespace testkit
