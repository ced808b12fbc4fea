#include "apps/desktop/native/agent-island/mascots/sprite_mascot_config.h"

#include <string>

#include "apps/desktop/native/agent-island/mascots/mascot_assets.h"

namespace notchbar {
namespace {

using ui::Color;

// Most skins share these eye numbers.
struct EyeShape {
  double rxBase = 0.585, rxClosedAdd = 0.55, ryMin = 0.4, ryOpen = 0.98, ryClosedAdd = 0.08;
};

SpriteMascotConfig make(std::string_view skin, Color fallback, Color alert, Color badge, Color eye, double bodyScale,
                        double leftX, double rightX, double eyeY, EyeShape shape = {}) {
  return {.image = AgentIslandAssets::spritePicture(skin),
          .fallbackColor = fallback,
          .alertColor = alert,
          .completionBadgeColor = badge,
          .eyeColor = eye,
          .approvalGlowColor = alert,
          .bodyScale = bodyScale,
          .eyeLeftX = leftX,
          .eyeRightX = rightX,
          .eyeY = eyeY,
          .eyeRxBase = shape.rxBase,
          .eyeRxClosedAdd = shape.rxClosedAdd,
          .eyeRyMin = shape.ryMin,
          .eyeRyOpen = shape.ryOpen,
          .eyeRyClosedAdd = shape.ryClosedAdd};
}

constexpr Color kRedAlert = Color::rgb(0.875, 0.18, 0.153);
constexpr Color kIndigoBadge = Color::rgb(0.404, 0.463, 0.941);
constexpr Color kTeal = Color::rgb(0, 0.85, 0.77);
constexpr Color kGold = Color::rgb(0.992, 0.812, 0.271);
constexpr Color kSalmon = Color::rgb(0.96, 0.48, 0.48);

}  // namespace

const SpriteMascotConfig& SpriteMascotConfig::tavik() {
  static const SpriteMascotConfig config = make("tavik", Color::rgb(0.251, 0.255, 0.322), kRedAlert, kIndigoBadge,
                                                Color::rgb(0.42, 0.239, 0.196), 1.0, 6.71, 9.3, 9.5);
  return config;
}

const SpriteMascotConfig& SpriteMascotConfig::quillorn() {
  static const SpriteMascotConfig config =
      make("quillorn", Color::rgb(0.169, 0.196, 0.22), kRedAlert, kIndigoBadge, kGold, 1.0, 5.95, 10.05, 9.05);
  return config;
}

const SpriteMascotConfig& SpriteMascotConfig::movelo() {
  static const SpriteMascotConfig config =
      make("movelo", Color::rgb(1, 0.72, 0.2), kTeal, kTeal, Color::rgb(0.239, 0.447, 0.894), 1.0, 6.9, 9.7, 10.4);
  return config;
}

const SpriteMascotConfig& SpriteMascotConfig::yuke() {
  static const SpriteMascotConfig config =
      make("yuke", kSalmon, Color::rgb(0.949, 0.988, 0.463), Color::rgb(0.62, 0.761, 0.961), Color::black(), 0.8, 5.63,
           10.63, 8.13, {.rxBase = 0.88, .rxClosedAdd = 0.28, .ryMin = 0.3, .ryOpen = 0.88, .ryClosedAdd = 0.08});
  return config;
}

const SpriteMascotConfig& SpriteMascotConfig::lumigrove() {
  static const SpriteMascotConfig config =
      make("lumigrove", Color::rgb(0.92, 0.16, 0.13), Color::rgb(0.976, 0.882, 0.345), Color::rgb(0.569, 0.682, 0.373),
           Color::black(), 1.0, 6.86, 9.5, 9.64,
           {.rxBase = 0.465, .rxClosedAdd = 0.48, .ryMin = 0.39, .ryOpen = 1.02, .ryClosedAdd = 0.09});
  return config;
}

const SpriteMascotConfig& SpriteMascotConfig::perol() {
  static const SpriteMascotConfig config =
      make("perol", Color::rgb(0.98, 0.56, 0.68), Color::rgb(0.992, 0.388, 0.549), Color::rgb(0.467, 0.769, 0.918),
           Color::rgb(0.682, 0.129, 0.275), 1.0, 6.31, 9.56, 11.69);
  return config;
}

const SpriteMascotConfig& SpriteMascotConfig::dovim() {
  static const SpriteMascotConfig config = make("dovim", Color::rgb(0.98, 0.72, 0.2), kGold,
                                                Color::rgb(0.129, 0.741, 0.682), kGold, 1.0, 6.19, 9.69, 9.69);
  return config;
}

const SpriteMascotConfig& SpriteMascotConfig::gavrin() {
  static const SpriteMascotConfig config = make("gavrin", kSalmon, Color::rgb(1, 0.306, 0.192),
                                                Color::rgb(0.49, 0.6, 0.835), Color::black(), 1.0, 5.56, 10.56, 9.31);
  return config;
}

const SpriteMascotConfig& SpriteMascotConfig::selvo() {
  static const SpriteMascotConfig config =
      make("selvo", Color::rgb(0.329, 0.302, 0.337), Color::rgb(0.953, 0.796, 0.314), Color::rgb(0.353, 0.612, 0.667),
           Color::rgb(0.529, 0.365, 0.259), 1.0, 6.84, 9.16, 10.75);
  return config;
}

std::optional<SpriteMascotConfig> AgentIslandMascotCatalog::spriteConfig(std::string_view skin) {
  if (skin == "movelo") return SpriteMascotConfig::movelo();
  if (skin == "yuke") return SpriteMascotConfig::yuke();
  if (skin == "lumigrove") return SpriteMascotConfig::lumigrove();
  if (skin == "perol") return SpriteMascotConfig::perol();
  if (skin == "dovim") return SpriteMascotConfig::dovim();
  if (skin == "gavrin") return SpriteMascotConfig::gavrin();
  if (skin == "tavik") return SpriteMascotConfig::tavik();
  if (skin == "quillorn") return SpriteMascotConfig::quillorn();
  if (skin == "selvo") return SpriteMascotConfig::selvo();
  return std::nullopt;
}

}  // namespace notchbar
