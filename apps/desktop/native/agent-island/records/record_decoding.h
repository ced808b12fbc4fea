#pragma once
// The one pattern every host record decodes with: read all fields through a FieldReader, then
// fail the record (and so the whole line) on the first missing or ill-typed field.

#include <optional>
#include <string>

#include "base/json.h"

namespace notchbar {

template <class T, class ReadFields>
std::optional<T> decodeRecord(const base::Json& json, std::string& error, ReadFields readFields) {
  base::FieldReader reader(json);
  T value = readFields(reader);
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return value;
}

}  // namespace notchbar
