// The general pasteboard of platform/pasteboard.h on the pasteboard facet. A provider is
// always called without the world lock, so it may use the pasteboard itself.

#include "platform/pasteboard.h"

#include "platform/sim/pasteboard_facet.h"

namespace platform::pasteboard {

using sim::PasteboardFacet;
using sim::withFacet;

Item::Item() : state_(std::make_shared<State>()) {}

std::vector<std::string> Item::types() const {
  return withFacet<PasteboardFacet>([&](PasteboardFacet&) {
    std::vector<std::string> out;
    for (const auto& entry : state_->entries) out.push_back(entry.type);
    return out;
  });
}

std::optional<std::string> Item::data(std::string_view type) const {
  const auto provider = withFacet<PasteboardFacet>([&](PasteboardFacet&) -> std::shared_ptr<DataProvider> {
    const State::Entry* entry = state_->find(type);
    return entry && !entry->data ? entry->provider : nullptr;
  });
  if (provider) {
    Item self(state_);
    provider->provideData(self, type);
  }
  return withFacet<PasteboardFacet>([&](PasteboardFacet&) -> std::optional<std::string> {
    const State::Entry* entry = state_->find(type);
    return entry ? entry->data : std::nullopt;
  });
}

bool Item::setData(std::string_view type, std::string bytes) {
  return withFacet<PasteboardFacet>([&](PasteboardFacet& facet) {
    return facet.changeItem(state_, [&](State& state) { state.entryFor(type).data = std::move(bytes); });
  });
}

bool Item::setString(std::string_view type, std::string_view text) { return setData(type, std::string(text)); }

bool Item::setDataProvider(std::shared_ptr<DataProvider> provider, const std::vector<std::string>& types) {
  if (!provider) return false;
  return withFacet<PasteboardFacet>([&](PasteboardFacet& facet) {
    return facet.changeItem(state_, [&](State& state) {
      for (const auto& type : types) state.entryFor(type).provider = provider;
    });
  });
}

std::vector<Item> items() {
  const auto states = withFacet<PasteboardFacet>([](PasteboardFacet& facet) { return facet.items(); });
  return std::vector<Item>(states.begin(), states.end());
}

std::int64_t clearContents() {
  return withFacet<PasteboardFacet>([](PasteboardFacet& facet) { return facet.clear(); });
}

std::optional<std::int64_t> clearContentsIfChangeCountIs(std::int64_t expected) {
  return withFacet<PasteboardFacet>([&](PasteboardFacet& facet) { return facet.clearIf(expected); });
}

bool writeObjects(const std::vector<Item>& items) {
  std::vector<std::shared_ptr<Item::State>> states;
  for (const auto& item : items) states.push_back(item.state());
  return withFacet<PasteboardFacet>([&](PasteboardFacet& facet) { return facet.write(states); });
}

std::int64_t changeCount() {
  return withFacet<PasteboardFacet>([](PasteboardFacet& facet) { return facet.changeCount(); });
}

}  // namespace platform::pasteboard
