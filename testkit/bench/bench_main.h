#pragma once
// The main of a kit-against-bare benchmark: the pair's frame checks first, then the timing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testkit/bench/ratio_reporter.h"

namespace testkit::bench {

// Draws both sides of each pair and compares them (frame_check.h); writes the compared frames to
// the folder when one is given. True when every pair drew the same frames.
using FrameChecks = std::function<bool(const std::optional<std::string>& folder)>;

// Runs the frame checks, and then, when they pass, the benchmarks the command line selects with
// the ratio reporter. With `--write-frames DIR` (first on the command line) the checks leave their
// frames in DIR and nothing is timed. Returns main's status: not 0 when a check failed.
int benchMain(int argc, char** argv, const FrameChecks& checks, std::vector<Ratio> ratios,
              std::vector<Summary> summaries = {});

}  // namespace testkit::bench
