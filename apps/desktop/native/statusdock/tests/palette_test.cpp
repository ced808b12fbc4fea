// Colours in light and dark, and the lookups from host texts.
#include <gtest/gtest.h>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"

namespace statusdock {
namespace {

struct ColourCase {
  const char* name;
  PanelColor colour;
  std::uint32_t lightRgb;
  double lightAlpha;
  std::uint32_t darkRgb;
  double darkAlpha;
};

class PaletteTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PaletteTest, ResolvesLightAndDark) {
  const ColourCase& c = GetParam();
  EXPECT_EQ(c.colour.resolve(Appearance::aqua), hexColor(c.lightRgb, c.lightAlpha));
  EXPECT_EQ(c.colour.resolve(Appearance::highContrastAqua), hexColor(c.lightRgb, c.lightAlpha));
  EXPECT_EQ(c.colour.resolve(Appearance::unmatched), hexColor(c.lightRgb, c.lightAlpha));
  EXPECT_EQ(c.colour.resolve(Appearance::darkAqua), hexColor(c.darkRgb, c.darkAlpha));
  EXPECT_EQ(c.colour.resolve(Appearance::vibrantDark), hexColor(c.darkRgb, c.darkAlpha));
}

INSTANTIATE_TEST_SUITE_P(
    Colours, PaletteTest,
    ::testing::Values(
        ColourCase{"Ink", Palette::ink, 0x26221C, 0.92, 0xF2EFE9, 0.94},
        ColourCase{"Ink4", Palette::ink4, 0x26221C, 0.14, 0xF2EFE9, 0.13},
        ColourCase{"Fill", Palette::fill, 0x26221C, 0.42, 0xF2EFE9, 0.80},
        ColourCase{"Liquid", Palette::liquid, 0x26221C, 0.46, 0xF2EFE9, 0.72},
        ColourCase{"Tile", Palette::tile, 0xFFFFFF, 0.45, 0xF2EFE9, 0.05},
        ColourCase{"Cta", Palette::cta, 0x1F1E1C, 1.0, 0xF2EFE9, 1.0},
        ColourCase{"OnInk", Palette::onInk, 0xFFFFFF, 1.0, 0x0E0E0D, 1.0},
        ColourCase{"WellShade", Palette::wellShade, 0x000000, 0.08, 0x000000, 0.50},
        ColourCase{"WellBottom", Palette::wellBottom, 0xFFFFFF, 0.50, 0xF2EFE9, 0.025},
        ColourCase{"PanelGlow", Palette::panelGlow, 0xEA6B17, 0.09, 0xEA6B17, 0.12},
        ColourCase{"Brand", Palette::brand, 0xF70121, 1.0, 0xF70121, 1.0},
        ColourCase{"Pi", Palette::pi, 0x14B8A6, 1.0, 0x2DD4BF, 1.0}),
    testing::CaseName());

TEST(Palette, SingleValuedColoursAreNotDynamic) {
  EXPECT_FALSE(Palette::brand.isDynamic());
  EXPECT_FALSE(Palette::codex.isDynamic());
  EXPECT_TRUE(Palette::pi.isDynamic());
  EXPECT_EQ(Palette::neutral(0.42, 0.80), Palette::fill);
}

TEST(Palette, RemoteControlHex) { EXPECT_EQ(Palette::remoteControlHex(), "#FF9F0A"); }

TEST(Palette, LevelIsExactAndCaseSensitive) {
  EXPECT_EQ(Palette::level("warn"), Palette::warn);
  EXPECT_EQ(Palette::level("error"), Palette::error);
  EXPECT_EQ(Palette::level("Warn"), std::nullopt);
  EXPECT_EQ(Palette::level(""), std::nullopt);
  EXPECT_EQ(Palette::level("ok"), std::nullopt);
}

TEST(Palette, HarnessDefaultsToCodex) {
  EXPECT_EQ(&Palette::harness("claude-code"), &Palette::claude);
  EXPECT_EQ(&Palette::harness("pi"), &Palette::pi);
  EXPECT_EQ(&Palette::harness("codex"), &Palette::codex);
  EXPECT_EQ(&Palette::harness("Claude-Code"), &Palette::codex);
}

TEST(Palette, NamedReturnsTheSharedStaticsAndInkOtherwise) {
  const std::pair<const char*, const PanelColor*> known[] = {
      {"ink2", &Palette::ink2},       {"ink3", &Palette::ink3},     {"fill", &Palette::fill},
      {"warn", &Palette::warn},       {"error", &Palette::error},   {"claude", &Palette::claude},
      {"claude2", &Palette::claude2}, {"claude3", &Palette::claude3}, {"codex", &Palette::codex},
      {"pi", &Palette::pi}};
  for (const auto& [name, colour] : known) EXPECT_EQ(&Palette::named(name), colour) << name;
  for (const char* other : {"Ink2", "ink", "", "ink4", "brand"}) {
    EXPECT_EQ(&Palette::named(other), &Palette::ink) << other;
  }
  EXPECT_EQ(&Palette::named(std::nullopt), &Palette::ink);
}

}  // namespace
}  // namespace statusdock
