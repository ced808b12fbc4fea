#pragma once
// What the simulated desktop keeps for `dump` of what happened (its log, the sounds played and
// beeped): the latest records only, so that a process running all day keeps a bounded record.

#include <cstddef>
#include <deque>
#include <utility>

namespace platform::sim {

// Appends `record`, the oldest going once `records` holds `most`.
template <class Record>
void keepLatest(std::deque<Record>& records, Record record, std::size_t most) {
  if (records.size() >= most) records.pop_front();
  records.push_back(std::move(record));
}

}  // namespace platform::sim
