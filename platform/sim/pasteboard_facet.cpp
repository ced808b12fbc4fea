// The pasteboard facet. Scenario, state file and dump describe the contents alike:
//
//   "pasteboard": {"changeCount": 1, "refuseWrites": false,
//                  "items": [[{"type": "public.utf8-plain-text", "text": "..."},
//                             {"type": "public.png", "base64": "..."},
//                             {"type": "com.example.lazy", "unreadable": true}]]}
//
// Bytes are written as base64, so a test can compare them exactly; a type promised by a
// process shows as {"type", "promisedBy": pid}. The contents are durable once a program
// changed them.

#include "platform/sim/pasteboard_facet.h"

#include <algorithm>

#include "base/base64.h"
#include "platform/clock.h"
#include "platform/runloop.h"

namespace platform::pasteboard {

Item::State::Entry* Item::State::find(std::string_view type) {
  for (auto& entry : entries) {
    if (entry.type == type) return &entry;
  }
  return nullptr;
}

Item::State::Entry& Item::State::entryFor(std::string_view type) {
  Entry* entry = find(type);
  if (entry == nullptr) {
    entries.push_back(Entry{std::string(type), std::nullopt, nullptr, std::nullopt, false});
    return entries.back();
  }
  *entry = Entry{std::string(type), std::nullopt, nullptr, std::nullopt, false};
  return *entry;
}

}  // namespace platform::pasteboard

namespace platform::sim {
namespace {

double now() { return toSeconds(monotonicNow().time_since_epoch()); }

std::optional<ItemState::Entry> entryFromJson(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  ItemState::Entry entry;
  entry.type = reader.required<std::string>("type");
  const auto text = reader.optional<std::string>("text");
  const auto encoded = reader.optional<std::string>("base64");
  entry.promisedBy = reader.optional<ProcessId>("promisedBy");
  entry.unreadable = reader.optionalOr<bool>("unreadable", false);
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  if (text) entry.data = *text;
  if (encoded) {
    const auto bytes = base::base64Decode(*encoded);
    if (!bytes) {
      error = "base64: not base64";
      return std::nullopt;
    }
    entry.data = std::string(bytes->begin(), bytes->end());
  }
  const int forms = int(entry.data.has_value()) + int(entry.promisedBy.has_value()) + int(entry.unreadable);
  if (forms != 1) {
    error = "expected one of \"text\", \"base64\", \"promisedBy\" or \"unreadable\"";
    return std::nullopt;
  }
  return entry;
}

std::optional<std::vector<std::shared_ptr<ItemState>>> itemsFromJson(const base::Json& json, std::string& error) {
  if (!json.is_array()) {
    error = "items: expected an array of items";
    return std::nullopt;
  }
  std::vector<std::shared_ptr<ItemState>> items;
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (!json[i].is_array()) {
      error = "items: [" + std::to_string(i) + "]: expected an array of types";
      return std::nullopt;
    }
    auto item = std::make_shared<ItemState>();
    item->written = true;
    for (std::size_t j = 0; j < json[i].size(); ++j) {
      auto entry = entryFromJson(json[i][j], error);
      if (!entry) {
        error = "items: [" + std::to_string(i) + "][" + std::to_string(j) + "]: " + error;
        return std::nullopt;
      }
      item->entries.push_back(std::move(*entry));
    }
    items.push_back(std::move(item));
  }
  return items;
}

base::Json entryJson(const ItemState::Entry& entry) {
  base::Json json{{"type", entry.type}};
  if (entry.data) {
    json["base64"] = base::base64Encode(*entry.data);
  } else if (entry.provider) {
    json["promisedBy"] = currentProcessId();
  } else if (entry.promisedBy) {
    json["promisedBy"] = *entry.promisedBy;
  } else {
    json["unreadable"] = true;
  }
  return json;
}

base::Json itemsJson(const std::vector<std::shared_ptr<ItemState>>& items) {
  base::Json list = base::Json::array();
  for (const auto& item : items) {
    base::Json types = base::Json::array();
    for (const auto& entry : item->entries) types.push_back(entryJson(entry));
    list.push_back(std::move(types));
  }
  return list;
}

std::optional<ProcessId> readerFromJson(const base::Json& json) {
  if (json == "self") return currentProcessId();
  return base::jsonInteger<ProcessId>(json);
}

}  // namespace

base::Json PasteboardFacet::defaultScenario() const {
  return base::Json::parse(R"({
    "changeCount": 1,
    "items": [[{"type": "public.utf8-plain-text", "text": "Quarterly notes, draft 2"}]]
  })");
}

std::optional<std::string> PasteboardFacet::load(const base::Json& section) { return apply(section, true); }

std::optional<std::string> PasteboardFacet::apply(const base::Json& section, bool replaceItems) {
  if (!section.is_object()) return "expected an object";
  base::FieldReader reader(section);
  const auto count = reader.optional<std::int64_t>("changeCount");
  const auto refuse = reader.optional<bool>("refuseWrites");
  if (!reader.ok()) return reader.error();
  std::optional<std::vector<std::shared_ptr<ItemState>>> items;
  if (auto it = section.find("items"); it != section.end() && replaceItems) {
    std::string error;
    items = itemsFromJson(*it, error);
    if (!items) return error;
  }
  if (count) changeCount_ = *count;
  if (refuse) refuseWrites_ = *refuse;
  if (items) items_ = std::move(*items);
  return std::nullopt;
}

void PasteboardFacet::restore(const base::Json& saved) {
  if (!saved.is_object()) return;
  std::string error;
  auto items = itemsFromJson(saved.value("items", base::Json::array()), error);
  const auto count = base::jsonInteger<std::int64_t>(saved.value("changeCount", base::Json()));
  if (!items || !count) return;
  items_ = std::move(*items);
  changeCount_ = *count;
  changedByPrograms_ = true;
}

base::Json PasteboardFacet::save() const {
  if (!changedByPrograms_) return nullptr;
  return base::Json{{"changeCount", changeCount_}, {"items", itemsJson(items_)}};
}

base::Json PasteboardFacet::dump() const {
  return base::Json{{"changeCount", changeCount_}, {"items", itemsJson(items_)}, {"refuseWrites", refuseWrites_}};
}

// "items" replaces the contents as a user's copy would (the change count grows);
// "refuseWrites" makes later writes fail.
base::Json PasteboardFacet::set(const base::Json& request) {
  std::optional<std::vector<std::shared_ptr<ItemState>>> items;
  if (auto it = request.find("items"); it != request.end()) {
    std::string error;
    items = itemsFromJson(*it, error);
    if (!items) return base::Json{{"error", error}};
  }
  if (auto error = apply(request, false)) return base::Json{{"error", *error}};
  if (items) {
    transact([&] {
      items_ = std::move(*items);
      ++changeCount_;
      changedByPrograms_ = true;
      desktop().log("pasteboard-changed", base::Json{{"how", "set"}, {"changeCount", changeCount_}, {"time", now()}});
      return true;
    });
  }
  return base::Json{{"ok", true}};
}

// {"cmd":"pasteboard-read","pid": reader, "type": type (default plain text)}: a simulated
// application reads the pasteboard; the data arrives in the log.
base::Json PasteboardFacet::command(std::string_view, const base::Json& request) {
  const auto reader = request.contains("pid") ? readerFromJson(request["pid"]) : std::nullopt;
  if (!reader) return base::Json{{"error", "pid: expected a process id or \"self\""}};
  std::string type(pasteboard::kTypeString);
  if (request.contains("type")) {
    const auto given = base::jsonString(request["type"]);
    if (!given) return base::Json{{"error", "type: expected a string"}};
    type = *given;
  }
  const bool promised = readForApplication(*reader, type, [](const std::optional<std::string>&) {});
  return base::Json{{"ok", true}, {"promised", promised}};
}

std::vector<std::shared_ptr<ItemState>> PasteboardFacet::items() {
  refresh();
  return items_;
}

std::int64_t PasteboardFacet::changeCount() {
  refresh();
  return changeCount_;
}

std::int64_t PasteboardFacet::clear() {
  std::int64_t count = 0;
  transact([&] {
    clearNow();
    count = changeCount_;
    return true;
  });
  return count;
}

std::optional<std::int64_t> PasteboardFacet::clearIf(std::int64_t expected) {
  std::optional<std::int64_t> count;
  transact([&] {
    if (changeCount_ != expected) return false;
    clearNow();
    count = changeCount_;
    return true;
  });
  return count;
}

void PasteboardFacet::clearNow() {
  items_.clear();
  ++changeCount_;
  changedByPrograms_ = true;
  desktop().log("pasteboard-changed", base::Json{{"how", "clear"}, {"changeCount", changeCount_}, {"time", now()}});
}

bool PasteboardFacet::write(const std::vector<std::shared_ptr<ItemState>>& items) {
  if (refuseWrites_) return false;
  for (const auto& item : items) {
    if (!item || item->written) return false;
  }
  return transact([&] {
    base::Json types = base::Json::array();
    for (const auto& item : items) {
      item->written = true;
      items_.push_back(item);
      base::Json itemTypes = base::Json::array();
      for (const auto& entry : item->entries) itemTypes.push_back(entry.type);
      types.push_back(std::move(itemTypes));
    }
    changedByPrograms_ = true;
    desktop().log("pasteboard-changed",
                  base::Json{{"how", "write"}, {"changeCount", changeCount_}, {"types", std::move(types)}, {"time", now()}});
    return true;
  });
}

bool PasteboardFacet::changeItem(const std::shared_ptr<ItemState>& item, const std::function<void(ItemState&)>& change) {
  if (!item->written) {
    change(*item);
    return true;
  }
  return transact([&] {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) return false;
    change(*item);
    return true;
  });
}

bool PasteboardFacet::readForApplication(ProcessId reader, const std::string& type,
                                         std::function<void(std::optional<std::string>)> done) {
  refresh();
  for (const auto& item : items_) {
    ItemState::Entry* entry = item->find(type);
    if (entry == nullptr) continue;
    if (entry->data || !entry->provider) {
      logRead(reader, type, entry->data, false);
      done(entry->data);
      return false;
    }
    // The owner answers on its own run loop; the reader waits for it meanwhile.
    mainQueue().async([this, item, provider = entry->provider, reader, type, done = std::move(done)] {
      pasteboard::Item handle(item);
      provider->provideData(handle, type);
      std::optional<std::string> data;
      {
        auto guard = desktop().lock();
        if (const ItemState::Entry* answered = item->find(type)) data = answered->data;
        logRead(reader, type, data, true);
      }
      done(data);
    });
    return true;
  }
  logRead(reader, type, std::nullopt, false);
  done(std::nullopt);
  return false;
}

void PasteboardFacet::logRead(ProcessId reader, const std::string& type, const std::optional<std::string>& data,
                              bool promised) {
  desktop().log("pasteboard-read", base::Json{{"pid", reader},
                                              {"type", type},
                                              {"base64", data ? base::Json(base::base64Encode(*data)) : base::Json()},
                                              {"promised", promised},
                                              {"time", now()}});
}

SIMDESK_FACET(PasteboardFacet);

}  // namespace platform::sim
