// The symbols facet: names that programs look up at run time, and which of them the scenario
// makes missing. {"cmd":"set","facet":"symbols","missing":[...]} replaces the missing list;
// `dump` shows the names entered and the missing ones.

#include "platform/sim/symbols.h"

#include <map>
#include <set>
#include <string>

#include "platform/runtime_symbols.h"
#include "platform/sim/desktop.h"
#include "platform/sim/screens_json.h"

namespace platform::sim {
namespace {

using Table = std::map<std::string, const void*, std::less<>>;

Table& table() {
  static Table* entries = new Table();
  return *entries;
}

class SymbolsFacet final : public Facet {
 public:
  std::string_view name() const override { return "symbols"; }
  base::Json defaultScenario() const override { return {{"missing", base::Json::array()}}; }

  std::optional<std::string> load(const base::Json& section) override {
    std::string error;
    if (!apply(section, error)) return error;
    return std::nullopt;
  }

  base::Json dump() const override {
    base::Json known = base::Json::array();
    for (const auto& [symbol, _] : table()) known.push_back(symbol);
    return {{"known", std::move(known)}, {"missing", missing_}};
  }

  base::Json set(const base::Json& request) override {
    std::string error;
    if (!apply(request, error)) return base::Json{{"error", error}};
    return base::Json::object();
  }

  const void* lookup(std::string_view symbol) const {
    if (missing_.contains(std::string(symbol))) return nullptr;
    const auto it = table().find(symbol);
    return it == table().end() ? nullptr : it->second;
  }

 private:
  bool apply(const base::Json& section, std::string& error) {
    base::FieldReader reader(section);
    const auto missing = reader.optionalOr<std::vector<std::string>>("missing", {});
    if (!reader.ok()) {
      error = reader.error();
      return false;
    }
    missing_ = std::set<std::string>(missing.begin(), missing.end());
    return true;
  }

  std::set<std::string> missing_;
};

SIMDESK_FACET(SymbolsFacet);

}  // namespace

bool registerSymbol(std::string_view name, const void* address) {
  table().emplace(std::string(name), address);
  return true;
}

}  // namespace platform::sim

namespace platform {

const void* lookupSymbol(std::string_view name) {
  auto& desktop = sim::Desktop::instance();
  auto lock = desktop.lock();
  return desktop.facet<sim::SymbolsFacet>().lookup(name);
}

}  // namespace platform
