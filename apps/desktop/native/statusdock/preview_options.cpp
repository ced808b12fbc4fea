#include "apps/desktop/native/statusdock/preview_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace statusdock {
namespace {

using Args = std::vector<std::string>;

// The value after the first occurrence of `option`; none when it is absent or last.
std::optional<std::string> valueOf(const Args& args, std::string_view option) {
  const auto it = std::find(args.begin(), args.end(), option);
  if (it == args.end() || std::next(it) == args.end()) return std::nullopt;
  return *std::next(it);
}

Page pageFrom(const std::string& value) {
  constexpr std::string_view kDetail = "detail:";
  if (value == "usage" || value == "wide") return Page::usage();
  if (value == "manage") return Page::manage();
  if (value.starts_with(kDetail)) return Page::detail(value.substr(kDetail.size()));
  return Page::main();
}

// A finite decimal number of seconds, the whole text; a negative one waits for nothing.
std::optional<platform::Duration> secondsFrom(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return platform::seconds(std::max(value, 0.0));
}

}  // namespace

PreviewOptions PreviewOptions::fromArgs(const Args& args) {
  PreviewOptions options;
  if (const auto value = valueOf(args, "--appearance")) {
    options.appearance = *value == "dark" ? platform::app::Appearance::dark : platform::app::Appearance::light;
  }
  if (const auto value = valueOf(args, "--page")) options.page = pageFrom(*value);
  options.forceShort = std::find(args.begin(), args.end(), "--short") != args.end();
  options.listTasks = valueOf(args, "--list") == "tasks";
  options.snapshotPath = valueOf(args, "--snapshot");
  if (const auto value = valueOf(args, "--delay")) {
    if (const auto delay = secondsFrom(*value)) options.delay = *delay;
  }
  return options;
}

}  // namespace statusdock
