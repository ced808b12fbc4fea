#pragma once
// The durable state file shared by consecutive processes: read and written whole, under an
// exclusive lock (flock) on the file itself.

#include <functional>
#include <string>

#include "base/json.h"

namespace platform::sim {

class StateFile {
 public:
  explicit StateFile(std::string path) : path_(std::move(path)) {}

  // Reads the document under a shared lock; an absent or empty file reads as {}.
  base::Json read() const;
  // Reads, lets `change` edit the document, and writes it back when `change` returns true, all
  // under one exclusive lock. False when the file cannot be opened and locked (`change` did not
  // run then) or cannot be written.
  bool update(const std::function<bool(base::Json&)>& change) const;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace platform::sim
