// The handoff's "snapshot" of a large window, up to its written reply, against the
// accessibility reads it makes replayed alone: what the snapshot adds to the reads is its own
// cost. The reads are taken from one snapshot through the linker's wrapping of the read call,
// so the replay is exactly those reads, in that order. Two windows: 1,506 elements, most of them listed, and 6,002, where the
// walk stops at its limit. The closing lines give the ratio and the time of one read. Run:
//   scripts/bench (or build/release/bin/deskhand_snapshot_bench --benchmark_repetitions=9 ...)

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/deskhand/handoff_snapshot.h"
#include "platform/accessibility.h"
#include "platform/process.h"
#include "testkit/bench/ratio_reporter.h"
#include "testkit/temp_dir.h"

namespace ax = platform::ax;

// ---- Recording the reads -----------------------------------------------------------------

namespace {

struct Read {
  ax::Element element;
  std::string attribute;
};
std::vector<Read>* recording = nullptr;  // set while one snapshot is recorded

}  // namespace

// The bench's link wraps the platform's read call (see CMakeLists.txt): every read of the
// snapshot comes here first.
extern "C" ax::Error __real__ZN8platform2ax18copyAttributeValueERKNS0_7ElementESt17basic_string_viewIcSt11char_traitsIcEERNS0_5ValueE(
    const ax::Element& element, std::string_view attribute, ax::Value& value);
extern "C" ax::Error __wrap__ZN8platform2ax18copyAttributeValueERKNS0_7ElementESt17basic_string_viewIcSt11char_traitsIcEERNS0_5ValueE(
    const ax::Element& element, std::string_view attribute, ax::Value& value) {
  if (recording) recording->push_back(Read{element, std::string(attribute)});
  return __real__ZN8platform2ax18copyAttributeValueERKNS0_7ElementESt17basic_string_viewIcSt11char_traitsIcEERNS0_5ValueE(
      element, attribute, value);
}

namespace {

constexpr int kFormPid = 9101;     // 1,506 elements
constexpr int kCatalogPid = 9102;  // 6,002 elements

// A labelled row of a form: label, field named by the label, button and check box.
base::Json formRow(int i) {
  const std::string label = "row" + std::to_string(i);
  const double y = 40 + 24.0 * i;
  return base::Json{
      {"role", "AXGroup"},
      {"frame", {20, y, 600, 22}},
      {"children",
       {{{"id", label}, {"role", "AXStaticText"}, {"value", "Field number " + std::to_string(i)}, {"frame", {20, y, 120, 22}}},
        {{"role", "AXTextField"},
         {"AXTitleUIElement", {{"element", label}}},
         {"placeholder", "Type here"},
         {"value", "entered text " + std::to_string(i)},
         {"frame", {150, y, 240, 22}}},
        {{"role", "AXButton"}, {"title", "Apply"}, {"description", "Apply row " + std::to_string(i)}, {"frame", {400, y, 80, 22}}},
        {{"role", "AXCheckBox"}, {"title", "Enabled"}, {"value", i % 2}, {"frame", {490, y, 100, 22}}}}}};
}

// A catalogue entry: an image, a group holding an unlisted cell, and one link.
base::Json catalogRow(int i) {
  const double y = 40 + 20.0 * i;
  return base::Json{{"role", "AXGroup"},
                    {"frame", {20, y, 600, 18}},
                    {"children",
                     {{{"role", "AXImage"}, {"description", "Thumbnail"}, {"frame", {20, y, 18, 18}}},
                      {{"role", "AXGroup"}, {"children", {{{"role", "AXCell"}, {"frame", {40, y, 100, 18}}}}}},
                      {{"role", "AXLink"},
                       {"title", "Item " + std::to_string(i)},
                       {"AXURL", {{"url", "https://example.com/items/" + std::to_string(i)}}},
                       {"frame", {150, y, 300, 18}}}}}};
}

// A window of `sections` groups of `rows` rows each.
base::Json window(int number, const std::string& title, int sections, int rows, base::Json (*row)(int)) {
  base::Json groups = base::Json::array();
  int n = 0;
  for (int s = 0; s < sections; ++s) {
    base::Json children = base::Json::array();
    for (int r = 0; r < rows; ++r) children.push_back(row(n++));
    groups.push_back(base::Json{{"role", "AXGroup"}, {"children", std::move(children)}});
  }
  return base::Json{{"window", number}, {"title", title}, {"frame", {0, 0, 1200, 900}}, {"children", std::move(groups)}};
}

base::Json scenario() {
  return base::Json{
      {"applications",
       {{"running",
         {{{"pid", kFormPid}, {"name", "Form"}, {"bundleId", "com.example.form"}},
          {{"pid", kCatalogPid}, {"name", "Catalog"}, {"bundleId", "com.example.catalog"}}}}}},
      // 1 + 5 + 5 * 60 * 5 = 1,506 elements; 1 + 1 + 1,000 * 6 = 6,002.
      {"accessibility",
       {{"applications",
         {{{"pid", kFormPid}, {"windows", {window(1301, "Form", 5, 60, formRow)}}},
          {{"pid", kCatalogPid}, {"windows", {window(1302, "Catalog", 1, 1000, catalogRow)}}}}}}}};
}

base::Json request(int pid) { return base::Json{{"op", "snapshot"}, {"pid", pid}}; }

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "snapshot bench: %s\n", what);
    std::abort();
  }
}

const std::vector<Read>& readsOf(int pid) {
  static std::map<int, std::vector<Read>> reads;
  auto& out = reads[pid];
  if (out.empty()) {
    recording = &out;
    const auto reply = deskhand::handoff::snapshot(request(pid));
    recording = nullptr;
    check(reply.text && reply.text->find(R"("nodes":[{)") != std::string::npos, "the snapshot lists no nodes");
  }
  return out;
}

void snapshot(benchmark::State& state) {
  const int pid = static_cast<int>(state.range(0));
  readsOf(pid);
  for (auto _ : state) {
    auto reply = deskhand::handoff::snapshot(request(pid));
    benchmark::DoNotOptimize(reply);
  }
}

void snapshotReads(benchmark::State& state) {
  const auto& reads = readsOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const auto& read : reads) {
      ax::Value value;
      benchmark::DoNotOptimize(ax::copyAttributeValue(read.element, read.attribute, value));
    }
  }
  state.counters["reads"] = static_cast<double>(reads.size());
  state.counters["ns_per_read"] = benchmark::Counter(static_cast<double>(reads.size()) * 1e-9,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

BENCHMARK(snapshot)->Arg(kFormPid)->Arg(kCatalogPid)->Unit(benchmark::kMillisecond);
BENCHMARK(snapshotReads)->Arg(kFormPid)->Arg(kCatalogPid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  testkit::TempDir dir("snapshot-bench");
  dir.write("scenario.json", scenario().dump());
  ::setenv("SIMDESK_SCENARIO", dir.file("scenario.json").c_str(), 1);
  platform::initProcess(argc, argv);
  return testkit::bench::runWithRatios(argc, argv, {{"snapshot/reads (CPU time), pid", "snapshot", "snapshotReads"}},
                                       {{"ns per read, pid", "snapshotReads", "ns_per_read"}});
}
