// Draws the nine sprite skins' pictures and writes them as PNG: notchbar_mascot_art <dir>
// Run at build time into the program's "mascots" folder. Each character is drawn in the
// 16-unit mascot square without eyes: the program draws and animates the eyes over it, at the
// places its skin's configuration gives, so every face leaves a plain patch there in a colour
// the eyes stand out on.

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

constexpr int kPixels = 256;  // shown at 128 points: two pixels per point
constexpr double kUnit = kPixels / 16.0;

struct Rgb {
  double r, g, b;
};

constexpr Rgb hex(unsigned v) { return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0}; }

// Drawing in units of the mascot square.
class Pen {
 public:
  explicit Pen(cairo_t* cr) : cr_(cr) { cairo_scale(cr_, kUnit, kUnit); }

  void ellipse(double cx, double cy, double rx, double ry, double angle = 0) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_rotate(cr_, angle);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr_);
  }
  void polygon(const std::vector<std::pair<double, double>>& points) {
    cairo_move_to(cr_, points.front().first, points.front().second);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].first, points[i].second);
    cairo_close_path(cr_);
  }
  void fill(Rgb c, double alpha = 1) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    cairo_fill(cr_);
  }
  // Fills and outlines the current shape.
  void fillOutlined(Rgb c, Rgb line, double width = 0.32) {
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_fill_preserve(cr_);
    stroke(line, width);
  }
  void stroke(Rgb c, double width, double alpha = 1) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr_);
  }
  void line(double x1, double y1, double x2, double y2, Rgb c, double width, double alpha = 1) {
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    stroke(c, width, alpha);
  }
  void curve(double x1, double y1, double cx, double cy, double x2, double y2, Rgb c, double width) {
    cairo_move_to(cr_, x1, y1);
    cairo_curve_to(cr_, cx, cy, cx, cy, x2, y2);
    stroke(c, width);
  }
  // A soft light spot on the upper left of a round body.
  void shine(double cx, double cy, double rx, double ry) {
    ellipse(cx, cy, rx, ry, -0.5);
    fill({1, 1, 1}, 0.22);
  }

 private:
  cairo_t* cr_;
};

// Slate cat with a cream muzzle; brown eyes.
void tavik(Pen& p) {
  const Rgb fur = hex(0x404152), line = hex(0x26272F), cream = hex(0xEFE4D2), pink = hex(0xE79AA6);
  p.polygon({{3.0, 7.0}, {3.7, 1.7}, {7.3, 4.6}});
  p.fillOutlined(fur, line);
  p.polygon({{13.0, 7.0}, {12.3, 1.7}, {8.7, 4.6}});
  p.fillOutlined(fur, line);
  p.polygon({{4.0, 5.6}, {4.3, 3.0}, {6.1, 4.6}});
  p.fill(pink);
  p.polygon({{12.0, 5.6}, {11.7, 3.0}, {9.9, 4.6}});
  p.fill(pink);
  p.ellipse(4.9, 14.2, 1.5, 1.0);
  p.fillOutlined(fur, line);
  p.ellipse(11.1, 14.2, 1.5, 1.0);
  p.fillOutlined(fur, line);
  p.ellipse(8, 9.2, 6.0, 5.0);
  p.fillOutlined(fur, line);
  p.shine(5.4, 6.4, 1.6, 0.7);
  p.ellipse(8, 10.1, 3.5, 2.5);
  p.fill(cream);
  p.polygon({{7.45, 11.35}, {8.55, 11.35}, {8.0, 11.95}});
  p.fill(pink);
  for (double side : {-1.0, 1.0}) {
    p.line(8 + side * 3.9, 10.9, 8 + side * 6.2, 10.5, cream, 0.16, 0.8);
    p.line(8 + side * 3.9, 11.4, 8 + side * 6.1, 11.7, cream, 0.16, 0.8);
  }
}

// Charcoal porcupine with a crown of quills; golden eyes.
void quillorn(Pen& p) {
  const Rgb body = hex(0x2B3238), line = hex(0x171B1F), tip = hex(0xA7B3BD), tan = hex(0xC9A27E);
  for (int i = 0; i <= 10; ++i) {
    const double a = pi * (1.05 + 0.09 * i);
    const double bx = 8 + 4.6 * std::cos(a), by = 9.2 + 4.2 * std::sin(a);
    const double tx = 8 + 7.4 * std::cos(a), ty = 9.2 + 7.0 * std::sin(a);
    const double nx = -std::sin(a) * 0.9, ny = std::cos(a) * 0.9;
    p.polygon({{bx - nx, by - ny}, {tx, ty}, {bx + nx, by + ny}});
    p.fillOutlined(i % 2 ? body : hex(0x3A434B), line, 0.2);
    p.line(tx, ty, tx - std::cos(a) * 0.9, ty - std::sin(a) * 0.9, tip, 0.3);
  }
  p.ellipse(5.2, 14.5, 1.3, 0.8);
  p.fillOutlined(tan, line, 0.2);
  p.ellipse(10.8, 14.5, 1.3, 0.8);
  p.fillOutlined(tan, line, 0.2);
  p.ellipse(8, 9.9, 6.0, 4.9);
  p.fillOutlined(body, line);
  p.shine(5.3, 7.3, 1.4, 0.6);
  p.ellipse(8, 11.6, 1.9, 1.3);
  p.fill(tan);
  p.ellipse(8, 11.1, 0.7, 0.5);
  p.fill(line);
}

// Round orange chick with a tuft and a pale face; blue eyes.
void movelo(Pen& p) {
  const Rgb body = hex(0xFFB833), line = hex(0xC77D12), pale = hex(0xFFE6B3), beak = hex(0xF07A22);
  for (int i = -1; i <= 1; ++i) {
    p.ellipse(8 + i * 0.9, 3.6, 0.55, 1.4, i * 0.5);
    p.fillOutlined(body, line, 0.22);
  }
  p.ellipse(2.6, 10.2, 1.4, 2.4, 0.5);
  p.fillOutlined(body, line);
  p.ellipse(13.4, 10.2, 1.4, 2.4, -0.5);
  p.fillOutlined(body, line);
  p.ellipse(6.2, 14.8, 1.0, 0.55);
  p.fillOutlined(beak, line, 0.2);
  p.ellipse(9.8, 14.8, 1.0, 0.55);
  p.fillOutlined(beak, line, 0.2);
  p.ellipse(8, 9.6, 5.6, 5.4);
  p.fillOutlined(body, line);
  p.shine(5.5, 6.4, 1.5, 0.7);
  p.ellipse(8.3, 10.7, 3.3, 2.6);
  p.fill(pale);
  p.polygon({{7.6, 11.9}, {9.0, 11.9}, {8.3, 12.9}});
  p.fillOutlined(beak, line, 0.16);
}

// Coral crab with raised claws and white eye patches; black eyes.
void yuke(Pen& p) {
  const Rgb shell = hex(0xF57A7A), line = hex(0xB9474C), white = hex(0xFFF6F1);
  for (double side : {-1.0, 1.0}) {
    for (int i = 0; i < 3; ++i) p.line(8 + side * (3.2 + i * 1.2), 11.8, 8 + side * (4.6 + i * 1.4), 14.6, line, 0.45);
    p.line(8 + side * 4.8, 7.6, 8 + side * 6.2, 5.4, line, 0.55);
    p.ellipse(8 + side * 6.3, 3.6, 1.8, 1.9);
    p.fillOutlined(shell, line);
    p.polygon({{8 + side * 6.3, 3.5}, {8 + side * 7.6, 1.4}, {8 + side * 8.2, 2.9}});
    p.fill(hex(0x161618));
  }
  p.ellipse(8, 9.3, 6.4, 4.3);
  p.fillOutlined(shell, line);
  p.shine(5.0, 7.0, 1.6, 0.6);
  p.ellipse(5.63, 8.13, 1.55, 1.6);
  p.fillOutlined(white, line, 0.2);
  p.ellipse(10.63, 8.13, 1.55, 1.6);
  p.fillOutlined(white, line, 0.2);
  p.curve(6.8, 11.0, 8.0, 11.9, 9.2, 11.0, line, 0.3);
}

// Red apple with a stem and a leaf; black eyes.
void lumigrove(Pen& p) {
  const Rgb skin = hex(0xEB2921), line = hex(0x9E1410), leaf = hex(0x6DA544), stem = hex(0x6B4423);
  p.line(8.1, 4.9, 8.6, 2.0, stem, 0.6);
  p.ellipse(10.6, 2.9, 2.0, 0.95, -0.45);
  p.fillOutlined(leaf, hex(0x3F6E24), 0.2);
  p.ellipse(5.9, 9.5, 4.4, 5.3);
  p.fill(skin);
  p.ellipse(10.1, 9.5, 4.4, 5.3);
  p.fill(skin);
  p.ellipse(5.9, 9.5, 4.4, 5.3);
  p.stroke(line, 0.3);
  p.ellipse(10.1, 9.5, 4.4, 5.3);
  p.stroke(line, 0.3);
  p.ellipse(8, 9.8, 5.3, 4.9);
  p.fill(skin);
  p.shine(5.2, 6.6, 1.5, 0.8);
  p.ellipse(6.0, 11.2, 0.7, 0.4);
  p.fill(hex(0xFF8A7A), 0.8);
  p.ellipse(10.4, 11.2, 0.7, 0.4);
  p.fill(hex(0xFF8A7A), 0.8);
  p.curve(7.5, 11.4, 8.2, 12.1, 8.9, 11.4, line, 0.25);
}

// Pink bunny with long ears; raspberry eyes low on a pale face.
void perol(Pen& p) {
  const Rgb fur = hex(0xFA8FAD), line = hex(0xC2587A), inner = hex(0xFFD0DD), pale = hex(0xFFE3EA);
  p.ellipse(5.7, 4.6, 1.55, 4.0, -0.18);
  p.fillOutlined(fur, line);
  p.ellipse(10.3, 4.6, 1.55, 4.0, 0.18);
  p.fillOutlined(fur, line);
  p.ellipse(5.75, 4.9, 0.7, 2.9, -0.18);
  p.fill(inner);
  p.ellipse(10.25, 4.9, 0.7, 2.9, 0.18);
  p.fill(inner);
  p.ellipse(8, 11.0, 5.5, 4.4);
  p.fillOutlined(fur, line);
  p.shine(5.3, 8.8, 1.3, 0.6);
  p.ellipse(7.95, 12.0, 3.2, 2.0);
  p.fill(pale);
  p.ellipse(4.6, 13.0, 0.8, 0.45);
  p.fill(hex(0xF4608A), 0.6);
  p.ellipse(11.3, 13.0, 0.8, 0.45);
  p.fill(hex(0xF4608A), 0.6);
  p.polygon({{7.6, 12.7}, {8.3, 12.7}, {7.95, 13.1}});
  p.fill(line);
}

// Amber owl with ear tufts and dark rings round its golden eyes.
void dovim(Pen& p) {
  const Rgb feathers = hex(0xFAB833), line = hex(0xB9770F), ring = hex(0x4A3222), belly = hex(0xFDE0A2);
  p.polygon({{3.0, 5.4}, {3.4, 1.8}, {6.2, 4.2}});
  p.fillOutlined(feathers, line);
  p.polygon({{13.0, 5.4}, {12.6, 1.8}, {9.8, 4.2}});
  p.fillOutlined(feathers, line);
  p.ellipse(8, 9.3, 5.8, 5.9);
  p.fillOutlined(feathers, line);
  p.ellipse(8, 12.2, 3.4, 2.6);
  p.fill(belly);
  for (int i = 0; i < 3; ++i) p.curve(6.4 + i * 1.1, 12.2, 6.9 + i * 1.1, 12.8, 7.4 + i * 1.1, 12.2, line, 0.2);
  p.ellipse(6.19, 9.69, 1.75, 1.75);
  p.fillOutlined(ring, line, 0.2);
  p.ellipse(9.69, 9.69, 1.75, 1.75);
  p.fillOutlined(ring, line, 0.2);
  p.polygon({{7.45, 10.6}, {8.45, 10.6}, {7.95, 11.7}});
  p.fillOutlined(hex(0xE0832A), line, 0.15);
  p.shine(5.0, 5.8, 1.3, 0.6);
}

// Pink axolotl with frilly gills and a wide smile; black eyes.
void gavrin(Pen& p) {
  const Rgb skin = hex(0xF57A7A), line = hex(0xB9474C), gill = hex(0xE2525A), belly = hex(0xFFB3AE);
  for (double side : {-1.0, 1.0}) {
    for (int i = 0; i < 3; ++i) {
      const double a = -0.7 + i * 0.55;
      p.ellipse(8 + side * (6.2 + 0.4 * std::cos(a)), 8.6 + 1.9 * (i - 1), 1.9, 0.7, side * a);
      p.fillOutlined(gill, line, 0.2);
    }
  }
  p.ellipse(8, 14.0, 3.8, 1.6);
  p.fillOutlined(skin, line);
  p.ellipse(8, 9.5, 6.2, 4.7);
  p.fillOutlined(skin, line);
  p.shine(5.0, 6.8, 1.6, 0.6);
  p.ellipse(8, 11.2, 2.8, 1.4);
  p.fill(belly, 0.7);
  p.curve(6.0, 11.0, 8.0, 12.3, 10.0, 11.0, line, 0.3);
}

// Dusky mole with a cream heart-shaped face; brown eyes close together.
void selvo(Pen& p) {
  const Rgb fur = hex(0x544D56), line = hex(0x332E34), cream = hex(0xEBDDC8), nose = hex(0xE98FA0);
  p.ellipse(3.6, 5.4, 1.2, 1.1);
  p.fillOutlined(fur, line);
  p.ellipse(12.4, 5.4, 1.2, 1.1);
  p.fillOutlined(fur, line);
  p.ellipse(4.2, 14.6, 1.6, 0.8);
  p.fillOutlined(hex(0xE8B6A4), line, 0.2);
  p.ellipse(11.8, 14.6, 1.6, 0.8);
  p.fillOutlined(hex(0xE8B6A4), line, 0.2);
  p.ellipse(8, 9.4, 5.7, 5.6);
  p.fillOutlined(fur, line);
  p.shine(5.4, 5.8, 1.4, 0.6);
  p.ellipse(6.9, 10.3, 1.9, 1.7);
  p.fill(cream);
  p.ellipse(9.1, 10.3, 1.9, 1.7);
  p.fill(cream);
  p.polygon({{5.2, 10.8}, {10.8, 10.8}, {8.0, 13.9}});
  p.fill(cream);
  p.ellipse(8, 12.4, 0.75, 0.5);
  p.fill(nose);
}

struct Character {
  const char* skin;
  std::function<void(Pen&)> draw;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <dir>\n", argv[0]);
    return 2;
  }
  const std::vector<Character> characters{{"tavik", tavik},   {"quillorn", quillorn}, {"movelo", movelo},
                                          {"yuke", yuke},     {"lumigrove", lumigrove}, {"perol", perol},
                                          {"dovim", dovim},   {"gavrin", gavrin},     {"selvo", selvo}};
  for (const auto& c : characters) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPixels, kPixels);
    cairo_t* cr = cairo_create(surface);
    Pen pen(cr);
    c.draw(pen);
    cairo_destroy(cr);
    const std::string path = std::string(argv[1]) + "/" + c.skin + ".png";
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "notchbar_mascot_art: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
      return 1;
    }
  }
  return 0;
}
