#pragma once
// The durable state file shared by consecutive processes: read and written whole, under an
// exclusive lock (flock) on the file itself. A write goes to a temporary file in the same
// folder, flushed and renamed over the old one, so that a process killed mid-write leaves
// either the old state or the new one, never a part.

#include <functional>
#include <optional>
#include <string>

#include "base/json.h"

namespace platform::sim {

class StateFile {
 public:
  explicit StateFile(std::string path) : path_(std::move(path)) {}

  // What a read or an update came to.
  enum class Status {
    ok,
    unavailable,  // cannot be opened, locked or written: the change stays in this process
    refused,      // not a regular file (a link, a folder, a FIFO) or not a JSON object
  };
  struct Reading {
    Status status = Status::ok;
    base::Json document = base::Json::object();  // {} unless ok
    std::string problem;                         // why, for refused
  };

  // Reads the document under a shared lock; an absent or empty file reads as {}.
  Reading read() const;
  // Reads, lets `change` edit the document, and writes it back when `change` returns true, all
  // under one exclusive lock. `change` runs only when the file was read (status ok, or
  // unavailable when only the write failed); a refused file is left as it is.
  Reading update(const std::function<bool(base::Json&)>& change) const;

  // What tells one version of the file from another without reading it: every write puts a new
  // file in place, so a version that was read keeps its identity, size and time until the next.
  struct Stamp {
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  // None when the path cannot be examined.
  std::optional<Stamp> stamp() const;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace platform::sim
