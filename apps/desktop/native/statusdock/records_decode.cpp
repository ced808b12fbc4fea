// Strict decoding of the host's records. Fields are read in declaration order, so the error
// names the first field that breaks the rules.
#include "records.h"

#include "apps/desktop/native/statusdock/list_bounds.h"
#include "base/json_bounds.h"

namespace statusdock {
namespace {

using base::FieldReader;
using base::Json;

template <class T>
std::optional<T> finish(const FieldReader& reader, T record, std::string& error) {
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return record;
}

// "object of string or null": a null value is kept as "no text", anything else must be a string.
std::map<std::string, std::optional<std::string>> readNullableStrings(FieldReader& reader, std::string_view key,
                                                                      std::size_t most) {
  std::map<std::string, std::optional<std::string>> out;
  if (!base::entriesWithin(reader, key, most)) return out;
  const Json value = reader.required<Json>(key);
  if (!reader.ok()) return out;
  if (!value.is_object()) {
    reader.fail(std::string(key) + ": expected an object");
    return out;
  }
  for (const auto& [name, item] : value.items()) {
    if (item.is_null()) {
      out.emplace(name, std::nullopt);
    } else if (item.is_string()) {
      out.emplace(name, item.get<std::string>());
    } else {
      reader.fail(std::string(key) + ": " + name + ": expected a string or null");
      return {};
    }
  }
  return out;
}

// The place of the first text (or key) of `json` beyond its bound, as an error names a field;
// none when every text is within.
std::optional<std::string> overlongText(const Json& json, std::string_view key = {}) {
  const auto inside = [](std::string_view outer, const std::string& inner) {
    return outer.empty() ? inner : std::string(outer) + ": " + inner;
  };
  if (json.is_string()) {
    const std::size_t bound = key == "logoSvg" ? kMaxLogoSvgBytes : kMaxViewTextBytes;
    if (json.get_ref<const std::string&>().size() <= bound) return std::nullopt;
    return "longer than " + std::to_string(bound) + " bytes";
  }
  if (json.is_object()) {
    for (const auto& [name, item] : json.items()) {
      if (name.size() > kMaxViewTextBytes) return "a key longer than " + std::to_string(kMaxViewTextBytes) + " bytes";
      if (auto found = overlongText(item, name)) return inside(name, *found);
    }
  } else if (json.is_array()) {
    for (std::size_t i = 0; i < json.size(); ++i) {
      if (auto found = overlongText(json[i], key)) return inside("[" + std::to_string(i) + "]", *found);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<MBCell> MBCell::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBCell c;
  c.id = r.required<std::string>("id");
  c.kind = r.required<std::string>("kind");
  c.logoSvg = r.required<std::string>("logoSvg");
  c.name = r.required<std::string>("name");
  c.value = r.optional<std::string>("value");
  c.valueUnit = r.optional<std::string>("valueUnit");
  c.valueLabel = r.optional<std::string>("valueLabel");
  c.level = r.required<std::string>("level");
  c.fill = r.optional<double>("fill");
  c.reserve = r.required<bool>("reserve");
  c.emphasized = r.required<bool>("emphasized");
  c.active = r.optional<bool>("active");
  c.when = r.required<std::string>("when");
  c.whenLevel = r.required<std::string>("whenLevel");
  c.accessibilityLabel = r.required<std::string>("accessibilityLabel");
  return finish(r, std::move(c), error);
}

std::optional<MBRing> MBRing::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBRing ring;
  ring.fraction = r.required<double>("fraction");
  ring.color = r.required<std::string>("color");
  return finish(r, std::move(ring), error);
}

std::optional<MBFact> MBFact::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBFact fact;
  fact.label = r.required<std::string>("label");
  fact.value = r.required<std::string>("value");
  fact.sub = r.required<std::string>("sub");
  return finish(r, std::move(fact), error);
}

std::optional<MBAction> MBAction::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBAction action;
  action.kind = r.required<std::string>("kind");
  action.providerId = r.optional<std::string>("providerId");
  return finish(r, std::move(action), error);
}

std::optional<MBLegend> MBLegend::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBLegend legend;
  legend.label = r.required<std::string>("label");
  legend.color = r.required<std::string>("color");
  return finish(r, std::move(legend), error);
}

std::optional<MBDetail> MBDetail::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBDetail d;
  d.id = r.required<std::string>("id");
  d.logoSvg = r.required<std::string>("logoSvg");
  d.title = r.required<std::string>("title");
  d.plan = r.required<std::string>("plan");
  d.rings = base::requiredAtMost<std::vector<MBRing>>(r, "rings", kMaxDetailParts);
  d.bigValue = r.required<std::string>("bigValue");
  d.bigUnit = r.optional<std::string>("bigUnit");
  d.bigColor = r.optional<std::string>("bigColor");
  d.bigCompact = r.required<bool>("bigCompact");
  d.bigCaption = r.required<std::string>("bigCaption");
  d.legend = base::requiredAtMost<std::vector<MBLegend>>(r, "legend", kMaxDetailParts);
  d.sayPrimary = r.required<std::string>("sayPrimary");
  d.saySecondary = r.optional<std::string>("saySecondary");
  d.facts = base::requiredAtMost<std::vector<MBFact>>(r, "facts", kMaxDetailParts);
  d.actionLabel = r.required<std::string>("actionLabel");
  d.action = r.required<MBAction>("action");
  return finish(r, std::move(d), error);
}

std::optional<MBTask> MBTask::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBTask t;
  t.sessionId = r.required<std::string>("sessionId");
  t.title = r.required<std::string>("title");
  t.harness = r.required<std::string>("harness");
  t.logoSvg = r.required<std::string>("logoSvg");
  t.value = r.required<double>("value");
  t.tokens = r.required<double>("tokens");
  t.running = r.required<bool>("running");
  t.startedAtMs = r.optional<double>("startedAtMs");
  t.idleStatus = r.required<std::string>("idleStatus");
  t.meta = r.required<std::string>("meta");
  return finish(r, std::move(t), error);
}

std::optional<MBActivity> MBActivity::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBActivity a;
  a.sessionId = r.required<std::string>("sessionId");
  a.title = r.required<std::string>("title");
  a.logoSvg = r.required<std::string>("logoSvg");
  a.companion = r.required<bool>("companion");
  a.attention = r.required<bool>("attention");
  a.phase = r.required<std::string>("phase");
  a.preview = r.required<std::string>("preview");
  a.status = r.required<std::string>("status");
  a.startedAtMs = r.optional<double>("startedAtMs");
  a.lastActivityAtMs = r.required<double>("lastActivityAtMs");
  return finish(r, std::move(a), error);
}

std::optional<MBModelUsage> MBModelUsage::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBModelUsage m;
  m.name = r.required<std::string>("name");
  m.harness = r.required<std::string>("harness");
  m.money = r.required<double>("money");
  m.tokens = r.required<double>("tokens");
  return finish(r, std::move(m), error);
}

std::optional<MBDaily> MBDaily::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBDaily d;
  d.money = base::requiredAtMost<std::vector<double>>(r, "money", kMaxDayHarnesses);
  d.paid = r.required<double>("paid");
  d.tokens = base::requiredAtMost<std::vector<double>>(r, "tokens", kMaxDayHarnesses);
  return finish(r, std::move(d), error);
}

std::optional<MBScopeData> MBScopeData::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBScopeData s;
  s.daily = base::requiredAtMost<std::vector<MBDaily>>(r, "daily", kMaxUsageDays);
  s.models = base::requiredAtMost<std::map<std::string, std::vector<MBModelUsage>>>(r, "models", kMaxUsageGroups);
  for (const auto& [range, models] : s.models) {
    if (models.size() > kMaxUsageGroups) {
      r.fail("models: " + range + ": more than " + std::to_string(kMaxUsageGroups) + " entries");
    }
  }
  s.note = r.required<std::string>("note");
  return finish(r, std::move(s), error);
}

std::optional<MBUsage> MBUsage::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBUsage u;
  u.days = base::requiredAtMost<std::vector<std::string>>(r, "days", kMaxUsageDays);
  u.scopes = base::requiredAtMost<std::map<std::string, MBScopeData>>(r, "scopes", kMaxUsageGroups);
  return finish(r, std::move(u), error);
}

std::optional<MBManageRow> MBManageRow::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBManageRow row;
  row.id = r.required<std::string>("id");
  row.logoSvg = r.required<std::string>("logoSvg");
  row.title = r.required<std::string>("title");
  row.subtitle = r.required<std::string>("subtitle");
  row.value = r.required<std::string>("value");
  row.hidden = r.required<bool>("hidden");
  return finish(r, std::move(row), error);
}

std::optional<MBSettings> MBSettings::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBSettings s;
  s.enabled = r.required<bool>("enabled");
  s.order = base::requiredAtMost<std::vector<std::string>>(r, "order", kMaxViewSources);
  s.hidden = base::requiredAtMost<std::vector<std::string>>(r, "hidden", kMaxViewSources);
  s.shown = base::requiredAtMost<std::vector<std::string>>(r, "shown", kMaxViewSources);
  s.statusText = r.required<std::string>("statusText");
  s.lowAlert = r.required<bool>("lowAlert");
  s.privacy = r.required<bool>("privacy");
  s.scope = r.required<std::string>("scope");
  return finish(r, std::move(s), error);
}

std::optional<MBView> MBView::fromJson(const Json& json, std::string& error) {
  if (auto overlong = overlongText(json)) {
    error = *overlong;
    return std::nullopt;
  }
  FieldReader r(json);
  MBView v;
  v.locale = r.required<std::string>("locale");
  v.moneySymbol = r.required<std::string>("moneySymbol");
  v.strings = base::requiredAtMost<std::map<std::string, std::string>>(r, "strings", kMaxViewTexts);
  v.statusTextByMode = readNullableStrings(r, "statusTextByMode", kMaxViewTexts);
  v.attentionCount = r.optional<std::int64_t>("attentionCount");
  v.activities = base::optionalAtMost<std::vector<MBActivity>>(r, "activities", kMaxViewTasks);
  v.remotelyControlled = r.optional<bool>("remotelyControlled");
  v.remoteControllerNames = base::optionalAtMost<std::vector<std::string>>(r, "remoteControllerNames", kMaxRemoteControllers);
  v.updatedAtMs = r.optional<double>("updatedAtMs");
  v.headlinePrimary = r.required<std::string>("headlinePrimary");
  v.headlineSecondary = r.optional<std::string>("headlineSecondary");
  v.headlineAlert = r.optional<bool>("headlineAlert");
  v.sources = base::requiredAtMost<std::vector<MBCell>>(r, "sources", kMaxViewSources);
  v.details = base::requiredAtMost<std::map<std::string, MBDetail>>(r, "details", kMaxViewSources);
  v.taskSummary = r.required<std::string>("taskSummary");
  v.tasks = base::requiredAtMost<std::vector<MBTask>>(r, "tasks", kMaxViewTasks);
  v.usage = r.required<MBUsage>("usage");
  v.manage = base::requiredAtMost<std::vector<MBManageRow>>(r, "manage", kMaxViewSources);
  v.settings = r.required<MBSettings>("settings");
  v.gate = r.optional<std::string>("gate");
  return finish(r, std::move(v), error);
}

std::optional<MBIncoming> MBIncoming::fromJson(const Json& json, std::string& error) {
  FieldReader r(json);
  MBIncoming in;
  in.type = r.required<std::string>("type");
  in.view = r.optional<MBView>("view");
  return finish(r, std::move(in), error);
}

std::optional<MBIncoming> decodeIncoming(std::string_view line, std::string& error) {
  auto json = base::parseJson(line);
  if (!json) {
    error = "the line is not valid JSON";
    return std::nullopt;
  }
  return MBIncoming::fromJson(*json, error);
}

std::optional<MBView> decodeView(std::string_view text, std::string& error) {
  auto json = base::parseJson(text);
  if (!json) {
    error = "the text is not valid JSON";
    return std::nullopt;
  }
  return MBView::fromJson(*json, error);
}

}  // namespace statusdock
