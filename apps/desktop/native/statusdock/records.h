#pragma once
// The records the host sends: one `MBIncoming` per stdin line, carrying the whole panel model
// (`MBView`) and its parts. They are decoded whole, strictly, and never changed afterwards: a
// missing or ill-typed required field fails the whole line, an optional field may be absent or
// null, and keys that name no field are ignored.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace statusdock {

// One usage source of the main page. Sources with a `fill` are measured (drawn as tubes).
struct MBCell {
  std::string id;
  std::string kind;
  std::string logoSvg;
  std::string name;
  std::optional<std::string> value;
  std::optional<std::string> valueUnit;
  std::optional<std::string> valueLabel;
  std::string level;
  std::optional<double> fill;
  bool reserve = false;
  bool emphasized = false;
  std::optional<bool> active;
  std::string when;
  std::string whenLevel;
  std::string accessibilityLabel;

  bool measured() const { return fill.has_value(); }

  static std::optional<MBCell> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBCell&) const = default;
};

struct MBRing {
  double fraction = 0;
  std::string color;

  static std::optional<MBRing> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBRing&) const = default;
};

struct MBFact {
  std::string label;
  std::string value;
  std::string sub;

  static std::optional<MBFact> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBFact&) const = default;
};

struct MBAction {
  std::string kind;  // "none" disables the detail page's button
  std::optional<std::string> providerId;

  static std::optional<MBAction> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBAction&) const = default;
};

struct MBLegend {
  std::string label;
  std::string color;

  static std::optional<MBLegend> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBLegend&) const = default;
};

struct MBDetail {
  std::string id;
  std::string logoSvg;
  std::string title;
  std::string plan;
  std::vector<MBRing> rings;
  std::string bigValue;
  std::optional<std::string> bigUnit;
  std::optional<std::string> bigColor;
  bool bigCompact = false;
  std::string bigCaption;
  std::vector<MBLegend> legend;
  std::string sayPrimary;
  std::optional<std::string> saySecondary;
  std::vector<MBFact> facts;
  std::string actionLabel;
  MBAction action;

  static std::optional<MBDetail> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBDetail&) const = default;
};

struct MBTask {
  std::string sessionId;
  std::string title;
  std::string harness;
  std::string logoSvg;
  double value = 0;
  double tokens = 0;
  bool running = false;
  std::optional<double> startedAtMs;
  std::string idleStatus;
  std::string meta;

  static std::optional<MBTask> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBTask&) const = default;
};

struct MBActivity {
  std::string sessionId;
  std::string title;
  std::string logoSvg;
  bool companion = false;
  bool attention = false;
  std::string phase;
  std::string preview;
  std::string status;
  std::optional<double> startedAtMs;
  double lastActivityAtMs = 0;

  static std::optional<MBActivity> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBActivity&) const = default;
};

struct MBModelUsage {
  std::string name;
  std::string harness;
  double money = 0;
  double tokens = 0;

  static std::optional<MBModelUsage> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBModelUsage&) const = default;
};

// The agent kinds by harness index, as `MBDaily` holds them, and the order usage views draw
// them in (codex, claude-code, pi).
inline constexpr std::array<const char*, 3> kHarnessKeys = {"claude-code", "codex", "pi"};
inline constexpr std::array<std::size_t, 3> kHarnessOrder = {1, 0, 2};

struct MBDaily {
  std::vector<double> money;  // by harness index
  double paid = 0;
  std::vector<double> tokens;  // by harness index

  // The host promises three entries but a short list must never be read past its end: a
  // missing entry counts as nothing spent.
  double moneyAt(std::size_t harnessIndex) const;
  double tokensAt(std::size_t harnessIndex) const;
  // The day's total: the sum of all its money entries, whatever their number.
  double total() const;

  static std::optional<MBDaily> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBDaily&) const = default;
};

struct MBScopeData {
  std::vector<MBDaily> daily;
  std::map<std::string, std::vector<MBModelUsage>> models;  // keyed by range in days
  std::string note;

  // The model list of a range (7, 30 or 90 days); empty when the host sent none for it.
  const std::vector<MBModelUsage>& modelsForRange(int days) const;

  static std::optional<MBScopeData> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBScopeData&) const = default;
};

struct MBUsage {
  std::vector<std::string> days;
  std::map<std::string, MBScopeData> scopes;

  // The data of a scope, falling back to "all"; none when neither is there.
  const MBScopeData* scope(const std::string& name) const;

  static std::optional<MBUsage> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBUsage&) const = default;
};

struct MBManageRow {
  std::string id;
  std::string logoSvg;
  std::string title;
  std::string subtitle;
  std::string value;
  bool hidden = false;

  static std::optional<MBManageRow> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBManageRow&) const = default;
};

struct MBSettings {
  bool enabled = false;
  std::vector<std::string> order;
  std::vector<std::string> hidden;
  std::vector<std::string> shown;
  std::string statusText;
  bool lowAlert = false;
  bool privacy = false;
  std::string scope;

  static std::optional<MBSettings> fromJson(const base::Json& json, std::string& error);
  // All eight keys, in declaration order.
  base::OrderedJson toJson() const;
  bool operator==(const MBSettings&) const = default;
};

struct MBView {
  std::string locale;
  std::string moneySymbol;
  std::map<std::string, std::string> strings;
  std::map<std::string, std::optional<std::string>> statusTextByMode;
  std::optional<std::int64_t> attentionCount;
  std::optional<std::vector<MBActivity>> activities;
  std::optional<bool> remotelyControlled;
  std::optional<std::vector<std::string>> remoteControllerNames;
  std::optional<double> updatedAtMs;
  std::string headlinePrimary;
  std::optional<std::string> headlineSecondary;
  std::optional<bool> headlineAlert;
  std::vector<MBCell> sources;
  std::map<std::string, MBDetail> details;
  std::string taskSummary;
  std::vector<MBTask> tasks;
  MBUsage usage;
  std::vector<MBManageRow> manage;
  MBSettings settings;
  std::optional<std::string> gate;

  // The text after the status item's icon: empty behind a gate, else the attention count
  // and/or the text of the chosen status-text mode.
  std::string statusTitle() const;
  std::size_t measuredSourceCount() const;

  static std::optional<MBView> fromJson(const base::Json& json, std::string& error);
  bool operator==(const MBView&) const = default;
};

// One stdin line. `view` is decoded before `type` is looked at, so a bad view fails any line.
struct MBIncoming {
  std::string type;
  std::optional<MBView> view;

  static std::optional<MBIncoming> fromJson(const base::Json& json, std::string& error);
};

// Decodes the bytes of one line; on failure `error` says which key failed and why.
std::optional<MBIncoming> decodeIncoming(std::string_view line, std::string& error);
// Decodes a bare view record (the preview file).
std::optional<MBView> decodeView(std::string_view text, std::string& error);

}  // namespace statusdock

// Facts and legend entries are identified by their whole value.
template <>
struct std::hash<statusdock::MBFact> {
  std::size_t operator()(const statusdock::MBFact& fact) const noexcept;
};
template <>
struct std::hash<statusdock::MBLegend> {
  std::size_t operator()(const statusdock::MBLegend& legend) const noexcept;
};
