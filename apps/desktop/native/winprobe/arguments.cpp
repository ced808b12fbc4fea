#include "apps/desktop/native/winprobe/arguments.h"

namespace winprobe {
namespace {

std::optional<double> numberOf(const base::Json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  return base::jsonNumber(value);
}

}  // namespace

std::optional<double> numberArgument(const base::Json& request, std::string_view key) {
  const auto it = request.find(key);
  if (it == request.end()) return std::nullopt;
  return numberOf(*it);
}

std::optional<base::Point> pointArgument(const base::Json& request) {
  const auto x = numberArgument(request, "x");
  const auto y = numberArgument(request, "y");
  if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
  return base::Point{*x, *y};
}

std::set<std::int64_t> windowSetArgument(const base::Json& request, std::string_view key) {
  const auto it = request.find(key);
  if (it == request.end() || !it->is_array()) return {};
  std::set<std::int64_t> out;
  for (const auto& element : *it) {
    std::optional<std::int64_t> number;
    if (element.is_boolean()) {
      number = element.get<bool>() ? 1 : 0;
    } else {
      number = base::jsonInteger<std::int64_t>(element);
    }
    if (!number) return {};
    out.insert(*number);
  }
  return out;
}

std::optional<base::Rect> rectArgument(const base::Json& request, std::string_view key) {
  const auto it = request.find(key);
  if (it == request.end() || !it->is_array() || it->size() != 4) return std::nullopt;
  double edges[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const auto number = numberOf((*it)[i]);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    edges[i] = *number;
  }
  const auto [minX, minY, maxX, maxY] = edges;
  if (!(maxX > minX) || !(maxY > minY)) return std::nullopt;
  return base::Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace winprobe
