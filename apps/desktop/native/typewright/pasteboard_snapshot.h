#pragma once
// What a paste needs of the general pasteboard: a byte-for-byte copy of the user's contents
// and its restore, and the paste item whose text is handed out only to a reader that asks,
// with a record of every request.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pasteboard.h"

namespace typewright {

// The marker by which pasteboard history tools leave contents unrecorded.
inline constexpr std::string_view kTransientType = "org.nspasteboard.TransientType";

class PasteboardSnapshot {
 public:
  struct Item {
    std::vector<std::pair<std::string, std::string>> values;  // (type, bytes), in the item's type order
    bool operator==(const Item&) const = default;
  };

  // Reads every type of every item of the general pasteboard now; types that cannot be read
  // are left out.
  static PasteboardSnapshot save();
  const std::vector<Item>& items() const { return items_; }

  // Puts the saved items back in place of whatever is there; false when the pasteboard refused
  // them (it is then left empty).
  bool restore() const;
  // The same, only while the pasteboard still holds what was written at change count
  // `written`: false, and nothing touched, when someone has written since, so what they
  // wrote (a copy the user made meanwhile, another paste) stays.
  bool restoreOver(std::int64_t written) const;

 private:
  bool writeBack() const;
  explicit PasteboardSnapshot(std::vector<Item> items) : items_(std::move(items)) {}
  std::vector<Item> items_;
};

class LazyTextProvider final : public platform::pasteboard::DataProvider {
 public:
  explicit LazyTextProvider(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  bool hasRequestedTypes() const;
  std::vector<std::string> requestedTypesSnapshot() const;

  void provideData(platform::pasteboard::Item& item, std::string_view type) override;

 private:
  const std::string text_;
  mutable std::mutex requestedTypesLock_;
  std::vector<std::string> lockedRequestedTypes_;
};

// Saves the general pasteboard, then puts one item there in its place: the plain-text type
// promised by a new provider of `text`, and the transient marker with no bytes.
struct PasteItem {
  PasteboardSnapshot saved;
  std::shared_ptr<LazyTextProvider> provider;
  std::int64_t changeCount = 0;  // the pasteboard's, once the item was written
};
PasteItem writePasteItem(std::string text);

}  // namespace typewright
