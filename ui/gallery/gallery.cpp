#include "ui/gallery/gallery.h"

#include <cmath>
#include <numbers>
#include <string>

#include "ui/canvas.h"
#include "ui/font_registry.h"
#include "ui/image.h"
#include "ui/render.h"
#include "ui/gallery/palette.h"
#include "ui/gallery/sample_images.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace ui::gallery {
namespace {

View tileCaption(const std::string& s) {
  return text(s).font(Font::system(11, FontWeight::medium)).foregroundColor(kInk.opacity(0.7));
}

View tile(const std::string& title, View content) {
  return vStack({content.frame(190, 110)
                     .background(fill(Shape::roundedRectangle(12, CornerStyle::continuous), kBack))
                     .clipShape(Shape::roundedRectangle(12, CornerStyle::continuous)),
                 tileCaption(title)},
                HorizontalAlignment::leading(), 5)
      .accessibilityLabel(title);
}

View section(const std::string& title, std::vector<View> tiles) {
  return vStack({text(title).font(Font::system(17, FontWeight::bold)).foregroundColor(kInk),
                 flexibleGrid(std::move(tiles), 18, 14, Alignment::topLeading(), 4)},
                HorizontalAlignment::leading(), 8);
}

StrokeStyle lineWidth(double w) {
  StrokeStyle s;
  s.lineWidth = w;
  return s;
}

Path starPath(Rect r) {
  Path p;
  const Point c{r.midX(), r.midY()};
  const double radius = std::min(r.width, r.height) * 0.45;
  for (int i = 0; i < 5; ++i) {
    const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    const Point q{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
    if (i == 0) p.moveTo(q); else p.lineTo(q);
  }
  p.closeSubpath();
  return p;
}

Path curvesPath(Rect r) {
  Path p;
  p.moveTo({r.minX() + 6, r.maxY() - 8});
  p.lineTo({r.minX() + 30, r.minY() + 10});
  p.quadCurveTo({r.midX(), r.maxY() - 8}, {r.minX() + 55, r.maxY() + 10});
  p.curveTo({r.maxX() - 40, r.minY() + 10}, {r.midX() + 20, r.minY() - 20}, {r.maxX() - 60, r.maxY()});
  p.addArc({r.maxX() - 22, r.midY()}, 16, std::numbers::pi, 2.5 * std::numbers::pi, true);
  return p;
}

std::vector<View> shapeTiles() {
  StrokeStyle dashed;
  dashed.lineWidth = 3;
  dashed.dash = {6, 4};
  StrokeStyle thick;
  thick.lineWidth = 10;
  thick.cap = LineCap::round;
  thick.join = LineJoin::round;
  StrokeStyle miter;
  miter.lineWidth = 10;
  miter.join = LineJoin::miter;
  miter.miterLimit = 10;
  StrokeStyle ring;
  ring.lineWidth = 10;
  ring.cap = LineCap::round;
  StrokeStyle border;
  border.lineWidth = 6;
  return {
      tile("rectangle · circle · ellipse · capsule",
           hStack({fill(Shape::rectangle(), kBlue).frame(36, 36), fill(Shape::circle(), kOrange).frame(36, 36),
                   fill(Shape::ellipse(), kGreen).frame(44, 28), fill(Shape::capsule(), kPink).frame(44, 22)},
                  VerticalAlignment::center(), 6)),
      tile("rounded: circular (blue) vs continuous (red)",
           zStack({fill(Shape::roundedRectangle(30), kBlue.opacity(0.6)).frame(120, 80),
                   stroke(Shape::roundedRectangle(30, CornerStyle::continuous), kPink, lineWidth(2))
                       .frame(120, 80)})),
      tile("path: lines, quad, cubic, arc",
           stroke(Shape::custom("curves", curvesPath), kPurple, thick).padding(14)),
      tile("fill rules: non-zero · even-odd",
           hStack({fill(Shape::custom("star", starPath), kOrange).frame(70, 70),
                   fill(Shape::custom("star", starPath), kOrange, FillStyle{FillRule::evenOdd, std::nullopt})
                       .frame(70, 70)})),
      tile("stroke: dash · round caps · miter",
           hStack({stroke(Shape::circle(), kBlue, dashed).frame(50, 50),
                   stroke(Shape::custom("v", [](const Rect& r) {
                            Path p;
                            p.moveTo({r.minX(), r.minY()});
                            p.lineTo({r.midX(), r.maxY()});
                            p.lineTo({r.maxX(), r.minY()});
                            return p;
                          }), kGreen, thick).frame(40, 40),
                   stroke(Shape::custom("v", [](const Rect& r) {
                            Path p;
                            p.moveTo({r.minX(), r.minY()});
                            p.lineTo({r.midX(), r.maxY()});
                            p.lineTo({r.maxX(), r.minY()});
                            return p;
                          }), kPink, miter).frame(40, 40)}, VerticalAlignment::center(), 14)),
      tile("inner stroke (blue) vs centred (red)",
           zStack({strokeBorder(Shape::roundedRectangle(18), kBlue, border).frame(120, 80),
                   stroke(Shape::roundedRectangle(18), kPink.opacity(0.7), lineWidth(1)).frame(120, 80)})),
      tile("trim: 0 → 0.7 of a circle",
           zStack({stroke(Shape::circle(), kInk.opacity(0.12), ring).frame(76, 76),
                   stroke(Shape::circle().trimmed(0, 0.7), kGreen, ring).frame(76, 76).rotationEffect(-90)})),
      tile("canvas: computed bars, clear hole",
           canvas([](CanvasContext& c) {
             const Size s = c.size();
             for (int i = 0; i < 24; ++i) {
               const double h = (0.3 + 0.6 * std::abs(std::sin(i * 0.5))) * (s.height - 20);
               Path bar;
               bar.addRoundedRect({10 + i * (s.width - 20) / 24, s.height - 10 - h, (s.width - 20) / 24 - 2, h}, 2,
                                  false);
               c.fill(bar, LinearGradient{evenStops({kBlue, kPurple}), UnitPoint::bottom(), UnitPoint::top()});
             }
             c.setBlendMode(BlendMode::clear);
             Path hole;
             hole.addEllipse({s.width / 2 - 18, s.height / 2 - 18, 36, 36});
             c.fill(hole, Color::black());
             c.setBlendMode(BlendMode::normal);
           })),
  };
}

std::vector<View> paintTiles() {
  const Color dynamic = Color::dynamic(Color::hex(0xffd60a), Color::hex(0x5e5ce6));
  auto swatch = [&](Appearance a, const std::string& name) {
    return vStack({fill(Shape::roundedRectangle(8), dynamic).frame(60, 50),
                   text(name).font(Font::system(10)).foregroundColor(kInk)},
                  HorizontalAlignment::center(), 4)
        .padding(8)
        .background(fill(Shape::roundedRectangle(10), a == Appearance::dark ? Color::hex(0x1c1c1e) : Color::white(1)))
        .appearance(a);
  };
  const View circles = zStack({fill(Shape::circle(), kPink).frame(50, 50).offset(-14, 0),
                               fill(Shape::circle(), kBlue).frame(50, 50).offset(14, 0)});
  const View stripes = canvas([](CanvasContext& c) {
    for (int i = 0; i < 12; ++i) {
      Path p;
      p.addRect({i * 16.0, 0, 8, c.size().height});
      c.fill(p, i % 2 ? kOrange : kBlue);
    }
  });
  return {
      tile("light / dark colour, resolved at draw",
           hStack({swatch(Appearance::light, "light"), swatch(Appearance::dark, "dark")})),
      tile("linear gradient",
           fill(Shape::roundedRectangle(14), LinearGradient{evenStops({kOrange, kPink, kPurple}),
                                                             UnitPoint::topLeading(), UnitPoint::bottomTrailing()})
               .padding(12)),
      tile("radial gradient",
           fill(Shape::circle(), RadialGradient{evenStops({Color::white(1), kBlue, kBlue.opacity(0)}),
                                                UnitPoint{0.4, 0.4}, 0, 48})
               .frame(96, 96)),
      tile("opacity per view · compositing group",
           hStack({circles.opacity(0.5), circles.compositingGroup().opacity(0.5)}, VerticalAlignment::center(), 20)),
      tile("mask: gradient through text",
           fillRect(LinearGradient{evenStops({kPink, kOrange, kGreen}), UnitPoint::leading(), UnitPoint::trailing()})
               .mask(text("MASK").font(Font::system(52, FontWeight::black)))),
      tile("clear blend: punched ring",
           zStack({fill(Shape::circle(), kPurple).frame(80, 80),
                   fill(Shape::circle(), Color::black()).frame(34, 34).blendMode(BlendMode::clear)})
               .compositingGroup()),
      tile("drop shadow · inner shadow",
           hStack({fill(Shape::roundedRectangle(12), Color::white(1)).frame(64, 56).shadow(Color::black().opacity(0.45), 10, 0, 5),
                   fill(Shape::roundedRectangle(13), LinearGradient{evenStops({Color::hex(0xe5e5ea), Color::hex(0xd1d1d6)})},
                        FillStyle{FillRule::nonZero, InnerShadow{Color::black().opacity(0.5), 3, 0, 2}})
                       .frame(64, 56)},
                  VerticalAlignment::center(), 24)),
      tile("blur of a layer",
           hStack({text("Sharp").font(Font::system(22, FontWeight::bold)).foregroundColor(kBlue),
                   text("Blur").font(Font::system(22, FontWeight::bold)).foregroundColor(kBlue).blur(3)})),
      tile("material over stripes",
           stripes.overlay(text("thin material").font(Font::system(13, FontWeight::semibold))
                               .foregroundColor(kInk)
                               .padding(EdgeInsets{8, 14, 8, 14})
                               .background(fill(Shape::capsule(), Material::thin)))),
      tile("scale · rotation · anchor",
           hStack({fill(Shape::rectangle(), kGreen.opacity(0.3)).frame(30, 30)
                       .overlay(fill(Shape::rectangle(), kGreen).frame(30, 30).scaleEffect(0.5, UnitPoint::topLeading())),
                   fill(Shape::rectangle(), kOrange).frame(30, 30).rotationEffect(30),
                   fill(Shape::rectangle(), kPink).frame(30, 30).rotationEffect(30, UnitPoint::bottomTrailing())},
                  VerticalAlignment::center(), 24)),
  };
}

std::vector<View> textTiles() {
  std::vector<View> weights;
  for (FontWeight w : {FontWeight::ultraLight, FontWeight::thin, FontWeight::light, FontWeight::regular,
                       FontWeight::medium, FontWeight::semibold, FontWeight::bold, FontWeight::heavy, FontWeight::black})
    weights.push_back(text("Aa").font(Font::system(15, w)));
  TextStyle oneLine;
  oneLine.lineLimit = 1;
  TextStyle scaled = oneLine;
  scaled.minimumScaleFactor = 0.5;
  TextStyle tracked;
  tracked.tracking = 4;
  TextStyle spaced;
  spaced.lineSpacing = 6;
  TextStyle centred;
  centred.alignment = TextAlignment::center;
  return {
      tile("Inter, ultra-light → black", hStack(weights, VerticalAlignment::firstTextBaseline(), 1).foregroundColor(kInk)),
      tile("monospaced · monospaced digits",
           vStack({text("mono 0123 iiii").font(Font::system(14, FontWeight::regular, FontDesign::monospaced)),
                   text("1111 | 0000").font(Font::system(16).withMonospacedDigits()),
                   text("1111 | 0000").font(Font::system(16))},
                  HorizontalAlignment::leading(), 4)
               .foregroundColor(kInk)),
      tile("tracking · line spacing",
           vStack({text("TRACKED", tracked).font(Font::system(14, FontWeight::semibold)),
                   text("two lines\nspaced apart", spaced).font(Font::system(12))},
                  HorizontalAlignment::leading(), 6)
               .foregroundColor(kInk)),
      tile("tail truncation · minimum scale",
           vStack({text("A long title that will not fit in one line", oneLine).font(Font::system(14)),
                   text("A long title that will not fit in one line", scaled).font(Font::system(14))},
                  HorizontalAlignment::leading(), 8)
               .foregroundColor(kInk)
               .padding(10)),
      tile("wrapping, centred",
           text("Words wrap onto as many lines as they need inside the offered width.", centred)
               .font(Font::system(13))
               .foregroundColor(kInk)
               .padding(10)),
      tile("runs with their own colour and font",
           text(std::vector<TextRun>{{"Plain, ", std::nullopt, std::nullopt},
                                     {"bold, ", Font::system(15, FontWeight::bold), std::nullopt},
                                     {"pink ", std::nullopt, kPink},
                                     {"and mono", Font::system(14, FontWeight::regular, FontDesign::monospaced), kBlue}})
               .font(Font::system(15))
               .foregroundColor(kInk)
               .padding(10)),
      tile("CJK and emoji fallback",
           vStack({text("漢字とかな 한글").font(Font::system(18)), text("🙂🚀✨").font(Font::system(24))})
               .foregroundColor(kInk)),
      tile("registered file: Barlow Condensed",
           text("$1,234.56").font(Font::custom("BarlowCondensed-SemiBold", 34)).foregroundColor(kInk)),
  };
}

std::vector<View> imageTiles() {
  const auto png = ImageData::fromBytes(samples::gradientPng(96, 64));
  const auto jpeg = ImageData::fromBytes(samples::gradientJpeg(96, 64));
  const auto svg = ImageData::fromSvg(samples::kBadgeSvg);
  const auto gif = ImageData::fromBytes(samples::solidGif(8, 8, {{0xff375f, 20}, {0x30d158, 40}, {0x0a84ff, 60}}));
  const auto glyph = ImageData::fromSvg(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><path d="M12 2 L22 21 L2 21 Z" fill="black"/></svg>)");
  auto missing = [] { return text("missing").foregroundColor(kPink); };
  ImageOptions fit{true, ContentMode::fit, false};
  ImageOptions fillMode{true, ContentMode::fill, false};
  ImageOptions stretch{true, std::nullopt, false};
  ImageOptions tint{true, ContentMode::fit, true};
  std::vector<View> gifFrames;
  if (gif)
    for (std::size_t i = 0; i < gif->frameCount(); ++i)
      gifFrames.push_back(vStack({image(gif->frame(i), stretch).frame(36, 36),
                                  text(std::to_string(gif->frameDelaysMs()[i]) + " ms").font(Font::system(10))},
                                 HorizontalAlignment::center(), 3)
                              .foregroundColor(kInk));
  std::vector<View> symbols;
  for (const char* name : {"checkmark", "xmark", "plus", "chevron.right", "arrow.up.right", "gearshape",
                           "person.fill", "lock.fill", "exclamationmark.triangle", "xmark.circle.fill"})
    symbols.push_back(symbol(name));
  std::vector<View> firstRow(symbols.begin(), symbols.begin() + 5), secondRow(symbols.begin() + 5, symbols.end());
  return {
      tile("PNG · JPEG from bytes",
           png && jpeg ? hStack({image(*png), image(*jpeg, fit).frame(60, 60)}) : missing()),
      tile("SVG from text, scaled", svg ? hStack({image(*svg), image(*svg, fit).frame(80, 80)}) : missing()),
      tile("GIF frames and delays", gif ? hStack(gifFrames, VerticalAlignment::center(), 10) : missing()),
      tile("template tinted by colour",
           glyph ? hStack({image(*glyph, tint).frame(40, 40).foregroundColor(kPink),
                           image(*glyph, tint).frame(40, 40).foregroundColor(kGreen)})
                 : missing()),
      tile("aspect fit · fill (clipped) · stretch",
           png ? hStack({image(*png, fit).frame(50, 70).background(fillRect(kInk.opacity(0.1))),
                         image(*png, fillMode).frame(50, 70).clipped(),
                         image(*png, stretch).frame(50, 70)})
               : missing()),
      tile("symbols by font size and weight",
           vStack({hStack(firstRow).font(Font::system(16, FontWeight::light)),
                   hStack(secondRow).font(Font::system(22, FontWeight::bold))})
               .foregroundColor(kInk)),
  };
}

std::vector<View> layoutTiles() {
  auto chip = [](const std::string& s, Color c) {
    return text(s).font(Font::system(12, FontWeight::semibold)).foregroundColor(Color::white(1))
        .padding(EdgeInsets{4, 8, 4, 8}).background(fill(Shape::capsule(), c));
  };
  std::vector<View> rows;
  for (int i = 0; i < 8; ++i)
    rows.push_back(text("Row " + std::to_string(i + 1)).font(Font::system(12)).foregroundColor(kInk)
                       .frame(FlexibleFrame{{}, {}, kInfinity, {}, {}, {}, Alignment::leading()})
                       .padding(EdgeInsets{4, 8, 4, 8})
                       .background(fillRect(i % 2 ? kBack : Color::clear())));
  auto wide = hStack({chip("Alpha", kBlue), chip("Beta", kGreen), chip("Gamma", kPink), chip("Delta", kPurple)}, {}, 4);
  auto narrow = hStack({chip("Alpha", kBlue), chip("+3", kInk.opacity(0.5))}, {}, 4);
  return {
      tile("stack · spacer · alignment",
           hStack({chip("left", kBlue), spacer(), chip("right", kOrange)}).padding(12)),
      tile("first-text-baseline alignment",
           hStack({text("42").font(Font::system(40, FontWeight::bold)), text("km/h").font(Font::system(13)),
                   symbol("arrow.up.right").font(Font::system(13))},
                  VerticalAlignment::firstTextBaseline(), 4)
               .foregroundColor(kInk)),
      tile("frames: max ∞ with alignment",
           vStack({chip("leading", kBlue).frame(FlexibleFrame{{}, {}, kInfinity, {}, {}, {}, Alignment::leading()}),
                   chip("centre", kGreen).frame(FlexibleFrame{{}, {}, kInfinity, {}, {}, {}, Alignment::center()}),
                   chip("trailing", kPink).frame(FlexibleFrame{{}, {}, kInfinity, {}, {}, {}, Alignment::trailing()})},
                  HorizontalAlignment::center(), 6)
               .padding(10)),
      tile("overlay badge · offset · position",
           zStack({fill(Shape::roundedRectangle(10), kBlue).frame(70, 50)
                       .overlay(fill(Shape::circle(), kPink).frame(18, 18).offset(6, -6), Alignment::topTrailing()),
                   fill(Shape::circle(), kOrange).frame(14, 14).position(20, 90)})),
      tile("fits-or-fallback: wide vs narrow",
           vStack({fitsOrFallback({wide, narrow}).frame(180, 26, Alignment::leading()),
                   fitsOrFallback({wide, narrow}).frame(110, 26, Alignment::leading())},
                  HorizontalAlignment::leading(), 8)),
      tile("two-column flexible grid",
           flexibleGrid({chip("one", kBlue), chip("two", kGreen), chip("three", kPink), chip("four", kPurple)}, 8, 8)
               .padding(10)),
      tile("scroll view at offset 40", scrollView(vStack(rows, HorizontalAlignment::leading(), 0), 40)),
      tile("geometry reader", geometryReader([](Size s) {
             return text(std::to_string(static_cast<int>(s.width)) + " × " + std::to_string(static_cast<int>(s.height)))
                 .font(Font::system(20, FontWeight::semibold, FontDesign::monospaced)).foregroundColor(kInk)
                 .frame(s.width, s.height);
           })),
  };
}

}  // namespace

View galleryScene() {
  fonts::registerFile(std::string(UI_REPO_DIR) +
                      "/third_party/npm/node_modules/@expo-google-fonts/barlow-condensed/600SemiBold/"
                      "BarlowCondensed_600SemiBold.ttf");
  return vStack({section("Layout", layoutTiles()), section("Shapes and paths", shapeTiles()),
                 section("Paint and effects", paintTiles()), section("Text", textTiles()),
                 section("Images and symbols", imageTiles())},
                HorizontalAlignment::leading(), 18)
      .padding(20)
      .frame(kGallerySize.width, kGallerySize.height, Alignment::topLeading())
      .background(fillRect(Color::dynamic(Color::white(1), Color::hex(0x000000))));
}

std::string money(int dollars) {
  std::string s = std::to_string(dollars);
  s.insert(0, 1, '$');
  s.append(".40");
  return s;
}

View panelScene(bool shadow) {
  std::vector<View> cards;
  const Color accents[] = {kBlue, kGreen, kOrange, kPink, kPurple};
  for (int i = 0; i < 12; ++i) {
    const Color accent = accents[i % 5];
    const double level = 0.2 + 0.06 * i;
    TextStyle one;
    one.lineLimit = 1;
    View bar = fill(Shape::capsule(), kInk.opacity(0.1)).frame(std::nullopt, 6)
                   .overlay(geometryReader([=](Size s) {
                     return fill(Shape::capsule(), accent).frame(s.width * level, s.height);
                   }), Alignment::leading());
    cards.push_back(
        hStack({fill(Shape::circle(), accent.opacity(0.18)).frame(30, 30).overlay(symbol(i % 2 ? "gearshape" : "person.fill")
                                                                                      .font(Font::system(13, FontWeight::semibold))
                                                                                      .foregroundColor(accent)),
                vStack({hStack({text("Source " + std::to_string(i + 1), one).font(Font::system(13, FontWeight::semibold)),
                                spacer(4),
                                text(money(12 * (i + 1))).font(Font::system(13).withMonospacedDigits())},
                               VerticalAlignment::firstTextBaseline()),
                        bar,
                        text("Updated " + std::to_string(i + 2) + " min ago · 3 sessions", one).font(Font::system(11))
                            .foregroundColor(kInk.opacity(0.6))},
                       HorizontalAlignment::leading(), 5)},
               VerticalAlignment::center(), 10)
            .padding(10)
            .background(fill(Shape::roundedRectangle(12, CornerStyle::continuous), kBack))
            .accessibilityLabel("card"));
  }
  View header = hStack({symbol("chevron.left"), text("Usage").font(Font::system(15, FontWeight::bold)), spacer(),
                        symbol("gearshape").opacity(0.7)})
                    .font(Font::system(15)).padding(12);
  return vStack({header, scrollView(vStack(cards, HorizontalAlignment::leading(), 8).padding(12), 0)},
                HorizontalAlignment::leading(), 0)
      .foregroundColor(kInk)
      .background(shadow ? fill(Shape::roundedRectangle(16, CornerStyle::continuous), Material::regular)
                               .shadow(Color::black().opacity(0.3), 16, 0, 6)
                         : fill(Shape::roundedRectangle(16, CornerStyle::continuous), Material::regular))
      .frame(kPanelSize.width, kPanelSize.height);
}

View nestedStacks(int depth) {
  View chain = text("leaf");
  for (int level = 0; level < depth; ++level) {
    chain = level % 2 ? hStack({text("label"), chain}, VerticalAlignment::firstTextBaseline())
                      : vStack({text("label"), chain}, HorizontalAlignment::leading());
  }
  return chain;
}

View listRow(const std::string& title, int count) {
  const double bar = 4.0 + static_cast<double>(count % 60);
  return hStack({text(title).font(Font::system(12, FontWeight::medium)), spacer(4),
                 fill(Shape::capsule(), Color::rgb(0.2, 0.5, 0.9)).frame(bar, 6),
                 text(std::to_string(count)).font(Font::system(11).withMonospacedDigits())},
                VerticalAlignment::center(), 6)
      .padding(EdgeInsets{4, 10, 4, 10})
      .frame(std::nullopt, 26)
      .background(fill(Shape::roundedRectangle(6), Color::rgb(0.95, 0.95, 0.96)));
}

int countViews(const View& root, Size size) {
  int n = 0;
  std::function<void(const base::Json&)> walk = [&](const base::Json& node) {
    ++n;
    if (node.contains("children"))
      for (const auto& c : node["children"]) walk(c);
  };
  walk(RenderTree::layout(root, size).dump());
  return n;
}

}  // namespace ui::gallery
