#pragma once
// The guide's texts in its twelve languages, chosen once per process by the locale given on
// the command line. The application names stay untranslated; the permission's name goes into
// the titles through the placeholder "{{permission}}".

#include <optional>
#include <string>
#include <string_view>

namespace consentcoach {

enum class GuideLocale {
  zhCN,
  zhTW,
  en,
  ja,
  ko,
  es,
  fr,
  de,
  ptPT,
  ptBR,
  zhHantLzh,
  zhHansLzh,
};

// The raw value as the host writes it ("zh-CN", ..., "zh-Hans-x-lzh").
std::string_view rawValue(GuideLocale locale);
// Exact, case-sensitive match of a raw value; none for anything else.
std::optional<GuideLocale> guideLocale(std::string_view raw);
// The locale argument of the command line: a missing or unmatched one selects English.
GuideLocale guideLocaleOrEnglish(const char* raw);

struct GuideCopy {
  std::string close;
  std::string turnThisOn;
  std::string pointsToSwitch;
  std::string accessibility;
  std::string screenRecording;
  std::string completeEyebrow;
  std::string readyTitle;
  std::string step;
  std::string turnOnAppTitle;  // holds "{{permission}}"
  std::string waiting;
  std::string dragTitle;  // holds "{{permission}}"
  std::string dragHint;

  // The row of the locale, whole: no field falls back to another row.
  static const GuideCopy& resolve(GuideLocale locale);

  bool operator==(const GuideCopy&) const = default;
};

// `title` with every "{{permission}}" replaced by `permissionName`.
std::string withPermission(std::string_view title, std::string_view permissionName);

}  // namespace consentcoach
