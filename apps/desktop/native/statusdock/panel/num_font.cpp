#include "apps/desktop/native/statusdock/panel/num_font.h"

#include "apps/desktop/native/statusdock/panel/panel_assets.h"

#include <cmath>

#include "ui/font_registry.h"
#include "ui/text_view.h"

namespace statusdock::panel {

NumFont NumFont::registerFaces(const std::string& dir) {
  for (std::string_view face : kFaces) {
    ui::fonts::registerFile(PanelAssets::path(dir, std::string(face) + ".ttf"));
  }
  for (std::string_view face : kFaces) {
    if (!ui::fonts::findPostScriptName(face)) return NumFont(false);
  }
  return NumFont(true);
}

ui::Font NumFont::font(double size, ui::FontWeight weight) const {
  using W = ui::FontWeight;
  if (!available_) return ui::Font::system(std::round(size * 0.8), weight);
  switch (weight) {
    case W::ultraLight:
    case W::thin:
    case W::light:
      return ui::Font::custom(std::string(kFaces[0]), size);
    case W::regular:
    case W::medium:
      return ui::Font::custom(std::string(kFaces[1]), size);
    case W::semibold:
    case W::bold:
    case W::heavy:
    case W::black:
      break;
  }
  return ui::Font::custom(std::string(kFaces[2]), size);
}

// Walked byte by byte: a combining mark after an accepted character (which would make it
// another character) is itself refused, so the answer is the same as per character.
bool NumFont::isPureNumber(std::string_view text) {
  static constexpr std::string_view kSigns[] = {"$", "¥", "€", ".", ",", ":", "%", "+", "-", "−"};
  int digits = 0;
  bool afterDigit = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      afterDigit = true;
      ++i;
      continue;
    }
    bool sign = false;
    for (std::string_view s : kSigns) {
      if (text.substr(i, s.size()) == s) {
        sign = true;
        i += s.size();
        break;
      }
    }
    if (sign) {
      afterDigit = false;
      continue;
    }
    if (afterDigit && (c == 'k' || c == 'K' || c == 'M' || c == 'B')) {
      afterDigit = false;
      ++i;
      continue;
    }
    return false;
  }
  return digits > 0;
}

ui::View NumFont::adaptive(const std::string& text, double size, ui::FontWeight weight, double textSize,
                           ui::FontWeight textWeight) const {
  if (isPureNumber(text)) return ui::text(text).font(font(size, weight));
  return ui::text(text).font(ui::Font::system(textSize, textWeight).withMonospacedDigits());
}

}  // namespace statusdock::panel
