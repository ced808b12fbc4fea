#pragma once
// The general pasteboard: items, each with data under one or more types, and data that an
// owner promises and supplies only when a reader asks for it. Bytes are held in std::string.
//
// Promised data is asked of its provider on the main queue of the process that promised it,
// so an owner that waits must keep its main run loop turning for readers to get their data.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pasteboard {

// The plain-text type, UTF-8.
inline constexpr std::string_view kTypeString = "public.utf8-plain-text";

class Item;

// Supplies promised data: it should set the data of `type` on `item` (setData or setString).
class DataProvider {
 public:
  virtual ~DataProvider() = default;
  virtual void provideData(Item& item, std::string_view type) = 0;
};

// One pasteboard item. A new item is the writer's until it is written; an item read from the
// pasteboard (or written to it) refers to the pasteboard's contents, and once those are cleared
// its setters fail. Copies refer to the same item.
class Item {
 public:
  Item();

  // The item's types, in the order they were added.
  std::vector<std::string> types() const;
  // The data of `type`; none when the item has no such type or the data cannot be read. A
  // type promised by this process asks its provider first, on the calling thread.
  std::optional<std::string> data(std::string_view type) const;
  // Each returns whether the item took the value.
  bool setData(std::string_view type, std::string bytes);
  bool setString(std::string_view type, std::string_view text);
  // Promises the types: their data comes from `provider` when someone asks.
  bool setDataProvider(std::shared_ptr<DataProvider> provider, const std::vector<std::string>& types);

  struct State;
  explicit Item(std::shared_ptr<State> state) : state_(std::move(state)) {}
  const std::shared_ptr<State>& state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

// The items on the general pasteboard, in order.
std::vector<Item> items();
// Empties the pasteboard and makes this process its owner; returns the new change count.
std::int64_t clearContents();
// The same, as one change with the check, only while the change count is still `expected`:
// none, and nothing cleared, when someone has cleared or replaced the contents since. For a
// writer that puts back what it saved, without wiping what another wrote meanwhile.
std::optional<std::int64_t> clearContentsIfChangeCountIs(std::int64_t expected);
// Appends new items; false when the pasteboard refuses them (then nothing is written).
bool writeObjects(const std::vector<Item>& items);
// Grows by one each time the contents are cleared.
std::int64_t changeCount();

}  // namespace platform::pasteboard
