#pragma once
// Which packet numbers a channel end still accepts: each number once, any jump forward, and
// reordering only within the last 256 numbers, so the record never grows past 256 entries.

#include <cstdint>
#include <set>

namespace credentials {

class ReplayWindow {
 public:
  static constexpr std::uint64_t kSize = 256;

  // True for a number of at least 1 not accepted before that is above the highest accepted so
  // far or less than kSize below it.
  bool accepts(std::uint64_t sequence) const;
  // Records an accepted number.
  void record(std::uint64_t sequence);
  // Forgets the numbers; the highest stays.
  void forget() { received_.clear(); }

  std::uint64_t highest() const { return highest_; }
  std::size_t remembered() const { return received_.size(); }

 private:
  std::uint64_t highest_ = 0;
  std::set<std::uint64_t> received_;
};

}  // namespace credentials
