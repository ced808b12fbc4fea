#pragma once
// Lists that come from outside, read with a bound on their entries: a field whose array or
// object holds more entries than its bound fails the record at once, before any entry is
// decoded, with an error that names the field and the bound. So an absurd count is refused as
// any other bad input is, and costs no memory or time for each entry.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace base {

// Whether the array or object under `key` holds at most `most` entries; one that holds more
// fails the record. A field that is absent or of another kind is left to the read that follows.
inline bool entriesWithin(FieldReader& reader, std::string_view key, std::size_t most) {
  if (!reader.ok()) return false;
  const auto it = reader.json().find(key);
  if (it == reader.json().end() || !(it->is_array() || it->is_object()) || it->size() <= most) return true;
  reader.fail(std::string(key) + ": more than " + std::to_string(most) + " entries");
  return false;
}

// `reader.required<List>(key)` of a list (an array, or an object of entries) of at most `most`
// entries.
template <class List>
List requiredAtMost(FieldReader& reader, std::string_view key, std::size_t most) {
  if (!entriesWithin(reader, key, most)) return List{};
  return reader.required<List>(key);
}

// `reader.optional<List>(key)` of a list of at most `most` entries.
template <class List>
std::optional<List> optionalAtMost(FieldReader& reader, std::string_view key, std::size_t most) {
  if (!entriesWithin(reader, key, most)) return std::nullopt;
  return reader.optional<List>(key);
}

}  // namespace base
