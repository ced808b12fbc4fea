#include "platform/sim/drawing/settings_look.h"

#include "graphics/paths.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <string>

namespace platform::sim {
namespace {

struct Palette {
  double window[3];
  double sidebar[3];
  double box[3];
  double separator[4];
  double text[3];
  double secondary[3];
  double selection[3];
  double switchOff[3];
};

const Palette kLight{{0.96, 0.96, 0.96}, {0.91, 0.91, 0.92}, {1, 1, 1},      {0, 0, 0, 0.1},
                     {0.1, 0.1, 0.1},    {0.45, 0.45, 0.47}, {0.04, 0.48, 1}, {0.85, 0.85, 0.86}};
const Palette kDark{{0.13, 0.13, 0.14}, {0.17, 0.17, 0.18}, {0.19, 0.19, 0.2}, {1, 1, 1, 0.1},
                    {0.92, 0.92, 0.93}, {0.6, 0.6, 0.62},   {0.04, 0.42, 0.9}, {0.33, 0.33, 0.35}};

void rgb(cairo_t* cr, const double c[3]) { cairo_set_source_rgb(cr, c[0], c[1], c[2]); }

void text(cairo_t* cr, double x, double baseline, const std::string& s, double size, bool bold, const double c[3]) {
  cairo_select_font_face(cr, "Inter", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  rgb(cr, c);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, s.c_str());
}

void trafficLights(cairo_t* cr) {
  const std::array<std::array<double, 3>, 3> colours{{{1, 0.37, 0.34}, {1, 0.74, 0.18}, {0.16, 0.79, 0.25}}};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    cairo_arc(cr, 20 + 20.0 * static_cast<double>(i), 20, 6, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
    cairo_fill(cr);
  }
}

void appGlyph(cairo_t* cr, double x, double y, double side, double hue) {
  graphics::addRoundedRect(cr, x, y, side, side, side * 0.22);
  cairo_set_source_rgb(cr, 0.3 + 0.5 * hue, 0.55, 0.9 - 0.5 * hue);
  cairo_fill(cr);
}

void toggle(cairo_t* cr, double cx, double cy, bool on, const Palette& p) {
  graphics::addRoundedRect(cr, cx - 13, cy - 8, 26, 16, 8);
  rgb(cr, on ? p.selection : p.switchOff);
  cairo_fill(cr);
  cairo_arc(cr, on ? cx + 5 : cx - 5, cy, 6.5, 0, 2 * std::numbers::pi);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

}  // namespace

void drawSettingsWindow(cairo_t* cr, Size size, bool dark) {
  const Palette& p = dark ? kDark : kLight;
  const double w = size.width;
  const double h = size.height;
  const double sidebar = std::min(220.0, w * 0.3);
  cairo_save(cr);
  graphics::addRoundedRect(cr, 0, 0, w, h, 10);
  cairo_clip(cr);
  rgb(cr, p.window);
  cairo_paint(cr);
  // The sidebar: a search field and the sections, Privacy & Security selected.
  cairo_rectangle(cr, 0, 0, sidebar, h);
  rgb(cr, p.sidebar);
  cairo_fill(cr);
  trafficLights(cr);
  graphics::addRoundedRect(cr, 12, 44, sidebar - 24, 26, 6);
  cairo_set_source_rgba(cr, p.separator[0], p.separator[1], p.separator[2], p.separator[3]);
  cairo_fill(cr);
  text(cr, 22, 61, "Search", 12, false, p.secondary);
  const std::array<const char*, 9> sections{"Wi-Fi",    "Bluetooth",   "Network",  "General",           "Appearance",
                                            "Accessibility", "Control Centre", "Displays", "Privacy & Security"};
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const double y = 86 + 30.0 * static_cast<double>(i);
    if (y + 30 > h) break;
    const bool selected = i + 1 == sections.size();
    if (selected) {
      graphics::addRoundedRect(cr, 10, y, sidebar - 20, 26, 6);
      rgb(cr, p.selection);
      cairo_fill(cr);
    }
    appGlyph(cr, 20, y + 5, 16, static_cast<double>(i) / 8);
    const double white[3] = {1, 1, 1};
    text(cr, 44, y + 17, sections[i], 13, false, selected ? white : p.text);
  }
  // The page: its title, what it is for, and the list of applications with their switches.
  const double x = sidebar + 20;
  const double right = w - 20;
  text(cr, sidebar + 16, 26, "< Accessibility", 15, true, p.text);
  cairo_rectangle(cr, sidebar, 44, w - sidebar, 1);
  cairo_set_source_rgba(cr, p.separator[0], p.separator[1], p.separator[2], p.separator[3]);
  cairo_fill(cr);
  text(cr, x, 82, "Allow the applications below to control your computer.", 13, false, p.secondary);
  const std::array<const char*, 4> apps{"Terminal", "Script Editor", "Shortcuts", "Velonix"};
  const double top = SettingsListGeometry::kListTop;
  const double rowH = SettingsListGeometry::kRowHeight;
  const double listH = rowH * static_cast<double>(apps.size());
  graphics::addRoundedRect(cr, x, top, right - x, listH, 10);
  rgb(cr, p.box);
  cairo_fill(cr);
  for (std::size_t i = 0; i < apps.size(); ++i) {
    const double y = top + rowH * static_cast<double>(i);
    if (i > 0) {
      cairo_rectangle(cr, x + 12, y, right - x - 24, 1);
      cairo_set_source_rgba(cr, p.separator[0], p.separator[1], p.separator[2], p.separator[3]);
      cairo_fill(cr);
    }
    appGlyph(cr, x + 12, y + 10, 24, static_cast<double>(i) / 3);
    text(cr, x + 46, y + 27, apps[i], 13, false, p.text);
    toggle(cr, w - SettingsListGeometry::kSwitchInsetFromRight, y + rowH / 2, i < 2, p);
  }
  text(cr, right - 44, top + listH + 28, "+   -", 15, false, p.secondary);
  cairo_restore(cr);
}

void drawSettingsSheet(cairo_t* cr, Size size, bool dark) {
  const Palette& p = dark ? kDark : kLight;
  cairo_save(cr);
  graphics::addRoundedRect(cr, 0, 0, size.width, size.height, 12);
  rgb(cr, p.box);
  cairo_fill(cr);
  text(cr, 24, 44, "System Settings is trying to unlock", 14, true, p.text);
  text(cr, 24, 66, "Privacy & Security settings.", 13, false, p.secondary);
  graphics::addRoundedRect(cr, 24, size.height - 104, size.width - 48, 26, 6);
  rgb(cr, p.sidebar);
  cairo_fill(cr);
  graphics::addRoundedRect(cr, size.width - 104, size.height - 44, 80, 26, 6);
  rgb(cr, p.selection);
  cairo_fill(cr);
  const double white[3] = {1, 1, 1};
  text(cr, size.width - 88, size.height - 26, "Unlock", 13, false, white);
  cairo_restore(cr);
}

}  // namespace platform::sim
