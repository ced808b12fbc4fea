#include "apps/desktop/native/padbridge/families.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cmath>
#include <memory>

#include "base/text.h"

namespace padbridge {
namespace {

using platform::controllers::ControllerInfo;
using platform::controllers::ExtendedProfileKind;

// Lower case as the root locale has it (not byte-wise: a few non-ASCII letters lower-case to
// ASCII ones).
std::string lowerCased(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

bool contains(std::string_view haystack, std::string_view needle) { return haystack.find(needle) != std::string_view::npos; }

bool containsAny(std::string_view haystack, std::initializer_list<std::string_view> needles) {
  for (auto needle : needles) {
    if (contains(haystack, needle)) return true;
  }
  return false;
}

// "ps4" or "ps5" standing as a word, by the regular-expression engine's own idea of a word.
bool mentionsPlayStationModel(const std::string& haystack) {
  static constexpr char16_t kPattern[] = u"\\bps[45]\\b";
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(icu::UnicodeString(kPattern), 0, status));
  if (U_FAILURE(status)) return false;
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(haystack);
  const std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
  if (U_FAILURE(status)) return false;
  const bool found = matcher->find(status);
  return U_SUCCESS(status) && found;
}

bool isLetterOrNumber(std::string_view cluster) {
  std::int32_t i = 0;
  UChar32 c = 0;
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(cluster.data()), i, static_cast<std::int32_t>(cluster.size()), c);
  if (c < 0) return false;
  const auto mask = U_GET_GC_MASK(c);
  return (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

constexpr std::array<std::string_view, 9> kStopWords = {"usb",        "hid",         "device",      "microsoft",
                                                        "sony",       "nintendo",    "controller",  "interactive",
                                                        "entertainment"};

}  // namespace

bool isSupportedGamepad(const ControllerInfo& info) { return info.extendedGamepad.has_value(); }

std::string resolveGamepadFamily(const ControllerInfo& info) {
  if (info.extendedGamepad == ExtendedProfileKind::xbox) return "xbox";
  if (info.extendedGamepad == ExtendedProfileKind::dualShock) return "playstation";
  const std::string vendor = info.vendorName ? lowerCased(*info.vendorName) : std::string();
  const std::string haystack = vendor + " " + lowerCased(info.productCategory);
  if (containsAny(haystack, {"dualsense", "dualshock", "playstation", "sony"}) || mentionsPlayStationModel(haystack)) {
    return "playstation";
  }
  if (containsAny(haystack, {"nintendo", "switch", "joy-con", "joycon"})) return "nintendo";
  if (containsAny(haystack, {"xbox", "elite", "microsoft"}) || vendor == "controller") return "xbox";
  return "generic";
}

bool homePressed(const platform::controllers::GameController& controller) {
  return controller.physicalButtonPressed(platform::controllers::kInputButtonHome).value_or(false);
}

std::string batteryStateName(int state) {
  switch (state) {
    case 0:
      return "discharging";
    case 1:
      return "charging";
    case 2:
      return "full";
    default:
      return "unknown";
  }
}

std::set<std::string> transportMatchTokens(const std::vector<std::optional<std::string>>& texts) {
  std::set<std::string> tokens;
  for (const auto& text : texts) {
    const std::string lower = lowerCased(text.value_or(std::string()));
    std::string piece;
    std::size_t pieceLength = 0;  // in characters
    auto finish = [&] {
      if (pieceLength > 2) tokens.insert(piece);
      piece.clear();
      pieceLength = 0;
    };
    for (const auto cluster : base::graphemeClusters(lower)) {
      if (isLetterOrNumber(cluster)) {
        piece += cluster;
        ++pieceLength;
      } else {
        finish();
      }
    }
    finish();
  }
  for (auto word : kStopWords) tokens.erase(std::string(word));
  return tokens;
}

std::optional<std::string> hidTransportName(const std::optional<base::Json>& transportProperty) {
  const std::string transport =
      transportProperty && transportProperty->is_string() ? lowerCased(transportProperty->get<std::string>()) : std::string();
  if (contains(transport, "usb")) return "usb";
  if (contains(transport, "blue") || contains(transport, "wireless")) return "bluetooth";
  return std::nullopt;
}

std::string transportAmong(const std::set<std::string>& controllerTokens,
                           const std::vector<platform::hid::DeviceRef>& devices) {
  std::set<std::string> transports;
  auto textProperty = [](const platform::hid::Device& device, std::string_view key) -> std::optional<std::string> {
    const auto value = device.property(key);
    if (value && value->is_string()) return value->get<std::string>();
    return std::nullopt;
  };
  for (const auto& device : devices) {
    const auto deviceTokens = transportMatchTokens(
        {textProperty(*device, platform::hid::kProductKey), textProperty(*device, platform::hid::kManufacturerKey)});
    bool shared = false;
    for (const auto& token : deviceTokens) shared = shared || controllerTokens.contains(token);
    if (!shared) continue;
    if (auto name = hidTransportName(device->property(platform::hid::kTransportKey))) transports.insert(*name);
  }
  return transports.size() == 1 ? *transports.begin() : "unknown";
}

std::string controllerTransport(const ControllerInfo& info) {
  const auto tokens = transportMatchTokens({info.vendorName, info.productCategory});
  if (tokens.empty()) return "unknown";
  const auto manager = platform::hid::createManager();
  if (!manager) return "unknown";
  std::vector<platform::hid::Matching> matchings;
  for (const auto vendor : kTransportVendorIds) matchings.push_back({{std::string(platform::hid::kVendorIdKey), vendor}});
  manager->setDeviceMatchingMultiple(matchings);
  manager->open();
  const auto devices = manager->copyDevices();
  const std::string transport = devices ? transportAmong(tokens, *devices) : "unknown";
  manager->close();
  return transport;
}

base::Json presenceRecord(const ControllerInfo& info, const std::string& transport) {
  base::Json record = {{"kind", "presence"},
                       {"present", true},
                       {"name", info.vendorName.value_or(info.productCategory)},
                       {"category", info.productCategory},
                       {"family", resolveGamepadFamily(info)},
                       {"transport", transport},
                       {"batteryState", "unknown"}};
  if (info.battery) {
    record["batteryState"] = batteryStateName(info.battery->state);
    const double level = info.battery->level;
    if (level >= 0 && level <= 1) record["batteryPercentage"] = static_cast<std::int64_t>(std::round(level * 100));
  }
  return record;
}

base::Json presencePayload(const platform::controllers::GameController& controller) {
  const auto info = controller.info();
  return presenceRecord(info, controllerTransport(info));
}

}  // namespace padbridge
