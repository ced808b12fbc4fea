#pragma once
// The pasteboard facet: the general pasteboard's items, its change count, and simulated
// applications reading it. Data promised by this process stays here with its provider; the
// state file keeps the bytes, and a promise only as the process that made it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/applications.h"
#include "platform/pasteboard.h"
#include "platform/sim/desktop.h"

namespace platform::pasteboard {

struct Item::State {
  struct Entry {
    std::string type;
    std::optional<std::string> data;
    std::shared_ptr<DataProvider> provider;  // promised by this process
    std::optional<ProcessId> promisedBy;     // promised by another process: nothing to ask here
    bool unreadable = false;                 // the owner cannot supply it
  };
  std::vector<Entry> entries;
  bool written = false;  // handed to the pasteboard

  Entry* find(std::string_view type);
  // Adds the type at the end, or replaces what the type held.
  Entry& entryFor(std::string_view type);
};

}  // namespace platform::pasteboard

namespace platform::sim {

using ItemState = pasteboard::Item::State;

class PasteboardFacet final : public Facet {
 public:
  std::string_view name() const override { return "pasteboard"; }
  base::Json defaultScenario() const override;
  std::optional<std::string> load(const base::Json& section) override;
  void restore(const base::Json& saved) override;
  base::Json save() const override;
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;
  std::vector<std::string> commands() const override { return {"pasteboard-read"}; }
  base::Json command(std::string_view cmd, const base::Json& request) override;

  // As the state file has them now.
  std::vector<std::shared_ptr<ItemState>> items();
  std::int64_t changeCount();
  std::int64_t clear();
  // Clears in the same transaction as the check that the change count is `expected`.
  std::optional<std::int64_t> clearIf(std::int64_t expected);
  bool write(const std::vector<std::shared_ptr<ItemState>>& items);
  // A change to an item: one transaction when the item is on the pasteboard. False when the
  // item was on the pasteboard but the contents have been cleared since.
  bool changeItem(const std::shared_ptr<ItemState>& item, const std::function<void(ItemState&)>& change);

  // Application `reader` reads `type` from the first item that has it. Data at hand is given at
  // once; data promised by this process is asked of its provider on the main queue, and `done`
  // runs after it answered. Every read is logged as "pasteboard-read". Returns whether the
  // data was promised. `done` runs without the world lock when the data was promised.
  bool readForApplication(ProcessId reader, const std::string& type,
                          std::function<void(std::optional<std::string>)> done);

 private:
  std::optional<std::string> apply(const base::Json& section, bool replaceItems);
  void clearNow();  // within a transaction
  void logRead(ProcessId reader, const std::string& type, const std::optional<std::string>& data, bool promised);

  std::vector<std::shared_ptr<ItemState>> items_;
  std::int64_t changeCount_ = 0;
  bool refuseWrites_ = false;
  bool changedByPrograms_ = false;
};

}  // namespace platform::sim
