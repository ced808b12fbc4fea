// What the records derive from their fields.
#include "records.h"

#include <numeric>

namespace statusdock {
namespace {

void combineHash(std::size_t& seed, const std::string& text) {
  seed ^= std::hash<std::string>{}(text) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

double MBDaily::moneyAt(std::size_t harnessIndex) const {
  return harnessIndex < money.size() ? money[harnessIndex] : 0.0;
}

double MBDaily::tokensAt(std::size_t harnessIndex) const {
  return harnessIndex < tokens.size() ? tokens[harnessIndex] : 0.0;
}

double MBDaily::total() const { return std::accumulate(money.begin(), money.end(), 0.0); }

const std::vector<MBModelUsage>& MBScopeData::modelsForRange(int days) const {
  static const std::vector<MBModelUsage> kNone;
  auto it = models.find(std::to_string(days));
  return it == models.end() ? kNone : it->second;
}

const MBScopeData* MBUsage::scope(const std::string& name) const {
  if (auto it = scopes.find(name); it != scopes.end()) return &it->second;
  if (auto it = scopes.find("all"); it != scopes.end()) return &it->second;
  return nullptr;
}

base::OrderedJson MBSettings::toJson() const {
  base::OrderedJson json = base::OrderedJson::object();
  json["enabled"] = enabled;
  json["order"] = order;
  json["hidden"] = hidden;
  json["shown"] = shown;
  json["statusText"] = statusText;
  json["lowAlert"] = lowAlert;
  json["privacy"] = privacy;
  json["scope"] = scope;
  return json;
}

std::string MBView::statusTitle() const {
  if (gate) return "";
  std::string text;
  if (auto it = statusTextByMode.find(settings.statusText);
      it != statusTextByMode.end() && it->second) {
    text = *it->second;
  }
  if (!attentionCount || *attentionCount < 1) return text;
  std::string count = std::to_string(*attentionCount);
  if (text.empty()) return count;
  return count + " \u00B7 " + text;
}

std::size_t MBView::measuredSourceCount() const {
  std::size_t n = 0;
  for (const auto& cell : sources) n += cell.measured() ? 1 : 0;
  return n;
}

}  // namespace statusdock

std::size_t std::hash<statusdock::MBFact>::operator()(const statusdock::MBFact& fact) const noexcept {
  std::size_t seed = 0;
  statusdock::combineHash(seed, fact.label);
  statusdock::combineHash(seed, fact.value);
  statusdock::combineHash(seed, fact.sub);
  return seed;
}

std::size_t std::hash<statusdock::MBLegend>::operator()(
    const statusdock::MBLegend& legend) const noexcept {
  std::size_t seed = 0;
  statusdock::combineHash(seed, legend.label);
  statusdock::combineHash(seed, legend.color);
  return seed;
}
