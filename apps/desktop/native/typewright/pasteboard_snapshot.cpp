#include "apps/desktop/native/typewright/pasteboard_snapshot.h"

namespace typewright {

namespace pb = platform::pasteboard;

PasteboardSnapshot PasteboardSnapshot::save() {
  std::vector<Item> items;
  for (const auto& item : pb::items()) {
    Item saved;
    for (const auto& type : item.types()) {
      if (auto data = item.data(type)) saved.values.emplace_back(type, std::move(*data));
    }
    items.push_back(std::move(saved));
  }
  return PasteboardSnapshot(std::move(items));
}

bool PasteboardSnapshot::restore() const {
  pb::clearContents();
  return writeBack();
}

bool PasteboardSnapshot::restoreOver(std::int64_t written) const {
  if (!pb::clearContentsIfChangeCountIs(written)) return false;
  return writeBack();
}

bool PasteboardSnapshot::writeBack() const {
  std::vector<pb::Item> items;
  for (const auto& saved : items_) {
    pb::Item item;
    for (const auto& [type, bytes] : saved.values) (void)item.setData(type, bytes);
    items.push_back(std::move(item));
  }
  if (items.empty()) return true;
  return pb::writeObjects(items);
}

bool LazyTextProvider::hasRequestedTypes() const {
  std::lock_guard guard(requestedTypesLock_);
  return !lockedRequestedTypes_.empty();
}

std::vector<std::string> LazyTextProvider::requestedTypesSnapshot() const {
  std::lock_guard guard(requestedTypesLock_);
  return lockedRequestedTypes_;
}

void LazyTextProvider::provideData(pb::Item& item, std::string_view type) {
  {
    std::lock_guard guard(requestedTypesLock_);
    lockedRequestedTypes_.emplace_back(type);
  }
  if (type == pb::kTypeString) {
    (void)item.setString(pb::kTypeString, text_);
  } else {
    (void)item.setData(type, text_);
  }
}

PasteItem writePasteItem(std::string text) {
  PasteItem paste{PasteboardSnapshot::save(), std::make_shared<LazyTextProvider>(std::move(text))};
  // Only a clear moves the change count, so the item's write leaves it where the clear put it.
  paste.changeCount = pb::clearContents();
  pb::Item item;
  (void)item.setDataProvider(paste.provider, {std::string(pb::kTypeString)});
  (void)item.setData(kTransientType, std::string());
  (void)pb::writeObjects({item});
  return paste;
}

}  // namespace typewright
