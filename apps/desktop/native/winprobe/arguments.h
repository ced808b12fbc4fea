#pragma once
// Reading a request's arguments. Numbers are JSON numbers, and true and false count as 1 and
// 0; a numeric text is not a number. Integers drop a fractional part, and one outside the
// integer's range is no argument at all.

#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "base/geometry.h"
#include "base/json.h"

namespace winprobe {

std::optional<double> numberArgument(const base::Json& request, std::string_view key);

template <class T>
std::optional<T> integerArgument(const base::Json& request, std::string_view key) {
  const auto number = numberArgument(request, key);
  if (!number) return std::nullopt;
  const auto it = request.find(key);
  if (it->is_number_integer()) return base::jsonInteger<T>(*it);  // exact beyond double precision
  return base::jsonInteger<T>(base::Json(std::trunc(*number)));
}

// "x" and "y", both numbers with finite values.
std::optional<base::Point> pointArgument(const base::Json& request);

// "exclude" as a set of window numbers; empty unless every element is an integer.
std::set<std::int64_t> windowSetArgument(const base::Json& request, std::string_view key);

// A rectangle sent as [minX, minY, maxX, maxY]: four finite numbers with maxX > minX and
// maxY > minY; anything else is no rectangle.
std::optional<base::Rect> rectArgument(const base::Json& request, std::string_view key);

}  // namespace winprobe
