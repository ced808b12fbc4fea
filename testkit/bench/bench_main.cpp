#include "testkit/bench/bench_main.h"

#include <cstdio>
#include <string_view>

namespace testkit::bench {

int benchMain(int argc, char** argv, const FrameChecks& checks, std::vector<Ratio> ratios,
              std::vector<Summary> summaries) {
  if (argc >= 2 && std::string_view(argv[1]) == "--write-frames") {
    if (argc != 3) {
      std::fprintf(stderr, "usage: %s --write-frames DIR\n", argv[0]);
      return 2;
    }
    return checks(std::string(argv[2])) ? 0 : 1;
  }
  if (!checks(std::nullopt)) return 1;
  return runWithRatios(argc, argv, std::move(ratios), std::move(summaries));
}

}  // namespace testkit::bench
