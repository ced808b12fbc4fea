#include "ui/text_view.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <pango/pango.h>
#include <pango/pangocairo.h>

#include "graphics/gobject_handles.h"
#include "ui/internal/draw/kept_pixels.h"
#include "ui/font_registry.h"
#include "ui/internal/node.h"

namespace ui {
namespace {

// A shaped text's ink, in points. Its far edges are summed in a wider type than Pango's: the
// sum of two extents that each fit an int need not.
struct InkBox {
  double left, top, right, bottom;
};
InkBox inkOf(PangoLayout* layout) {
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  const double scale = PANGO_SCALE;
  return {ink.x / scale, ink.y / scale, (static_cast<double>(ink.x) + ink.width) / scale,
          (static_cast<double>(ink.y) + ink.height) / scale};
}

Rect inkRectOf(PangoLayout* layout) {
  const InkBox box = inkOf(layout);
  return Rect{box.left, box.top, box.right - box.left, box.bottom - box.top};
}

// Paints the text from pixels kept in the frame memory where it was drawn alike before: the same
// shaped text in the same colour (any fade in it), at the same scale and with its origin at the
// same place within a device pixel (so every glyph lands on the pixels it was drawn on),
// wherever it stands. `ink` tells where it draws and `draw` draws it, with its origin at (0, 0).
// False when it must be drawn as it is.
bool drawnFromKept(DrawContext& dc, const TextMetrics& m, const Rgba& color, const PixelPlace& place,
                   const std::function<Rect()>& ink, const std::function<void(cairo_t*)>& draw) {
  // The shaped text, held while its pixels are kept, stands for its runs, fonts and setting.
  std::string key = "text:";
  const PangoLayout* layout = m.layout.get();
  key.append(reinterpret_cast<const char*>(&layout), sizeof layout);
  key.append(reinterpret_cast<const char*>(&color), sizeof color);
  place.appendTo(key);
  return paintKeptInColour(dc, key, place, m.layout, ink, draw);
}

base::OrderedJson describeFont(const Font& f) {
  base::OrderedJson out;
  out["family"] = fonts::familyOf(f);
  out["size"] = f.size;
  out["weight"] = weightName(f.weight);
  out["design"] = designName(f.design);
  if (f.monospacedDigits) out["monospacedDigits"] = true;
  if (f.italic) out["italic"] = true;
  if (!f.postScriptName.empty()) out["postScriptName"] = f.postScriptName;
  return out;
}

class TextNode final : public Node {
 public:
  TextNode(std::vector<TextRun> runs, TextStyle style) : runs_(std::move(runs)), style_(std::move(style)) {}
  const char* kind() const override { return "text"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const TextNode&>(other);
    return runs_ == o.runs_ && style_ == o.style_;
  }

  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override { return metrics(p, scope).size; }

  void place(RenderNode& self, const LayoutScope& scope) const override {
    self.data = metrics(scope.offeredFor(self.frame), scope);
  }

  std::optional<double> explicitGuide(const GuideKey& key, const Sized& sized, const LayoutScope& scope) const override {
    const auto* v = std::get_if<VerticalAlignment>(&key);
    if (!v) return std::nullopt;
    if (v->kind != VerticalAlignment::Kind::firstTextBaseline && v->kind != VerticalAlignment::Kind::lastTextBaseline)
      return std::nullopt;
    const TextMetrics m = metrics(sized.proposal, scope);
    return v->kind == VerticalAlignment::Kind::firstTextBaseline ? m.firstBaseline : m.lastBaseline;
  }
  GuideSet guidesSet() const override {
    return guideBit(VerticalAlignment::firstTextBaseline()) | guideBit(VerticalAlignment::lastTextBaseline());
  }

  void draw(const RenderNode& self, DrawContext& dc) const override {
    const auto& m = std::any_cast<const TextMetrics&>(self.data);
    const Color color = dc.alpha < 1 ? self.env->foreground.opacity(dc.alpha) : self.env->foreground;
    const auto drawAt = [&](cairo_t* cr, Point origin) {
      drawText(cr, runs_, style_, self.env->font, color, self.env->appearance, m, origin);
    };
    const std::optional<PixelPlace> place = m.layout ? pixelPlaceOf(dc.cr, self.frame.origin()) : std::nullopt;
    if (place) {
      const auto fromOrigin = [&](cairo_t* cr) { drawAt(cr, {0, 0}); };
      // Runs of their own colours are drawn in those, which the kept pixels do not tell.
      const bool oneColour =
          std::none_of(runs_.begin(), runs_.end(), [](const TextRun& r) { return r.color.has_value(); });
      const auto ink = [&] { return inkRectOf(m.layout.get()); };
      if (oneColour && drawnFromKept(dc, m, color.resolve(self.env->appearance), *place, ink, fromOrigin)) return;
      if (paintWhereClipCutsPixels(dc, *place, ink, fromOrigin)) return;
    }
    drawAt(dc.cr, self.frame.origin());
  }
  // One line in the view's own colour is one paint of its glyphs, which Cairo lays through one
  // mask where they overlap. Lines are painted one by one and may overlap, runs of their own
  // colours are painted in those, and colour glyphs (emoji) in theirs: only plain ASCII is sure
  // to hold none.
  bool drawsInOnePaint(const RenderNode& self) const override {
    const auto& m = std::any_cast<const TextMetrics&>(self.data);
    if (m.lineCount != 1) return false;
    const auto ascii = [](char ch) { return static_cast<unsigned char>(ch) < 0x80; };
    return std::all_of(runs_.begin(), runs_.end(),
                       [&](const TextRun& r) { return !r.color && std::all_of(r.text.begin(), r.text.end(), ascii); });
  }

  bool containsOwnContent(const RenderNode& self, Point p) const override { return self.frame.contains(p); }
  // Glyphs reach past the lines they are set in (overhangs, tall marks), and past a frame
  // smaller than the text: how far, the shaped text tells.
  std::optional<double> drawnOverflow(const RenderNode& self) const override {
    const auto& m = std::any_cast<const TextMetrics&>(self.data);
    if (!m.layout) return std::nullopt;
    const InkBox ink = inkOf(m.layout.get());
    return std::max({-ink.left, -ink.top, ink.right - self.frame.width, ink.bottom - self.frame.height, 0.0});
  }
  std::optional<std::string> accessibilityText() const override { return joinedText(runs_); }

  void describe(const RenderNode& self, base::OrderedJson& out) const override {
    const auto& m = std::any_cast<const TextMetrics&>(self.data);
    const Appearance a = self.env->appearance;
    out["text"] = joinedText(runs_);
    out["font"] = describeFont(self.env->font);
    out["color"] = toHex(self.env->foreground.resolve(a));
    out["lines"] = m.lineCount;
    out["truncated"] = m.truncated;
    out["scale"] = m.scale;
    out["baseline"] = self.frame.y + m.firstBaseline;
    if (runs_.size() > 1 || runs_.front().font || runs_.front().color) {
      base::OrderedJson runs = base::OrderedJson::array();
      for (const auto& r : runs_) {
        base::OrderedJson run;
        run["text"] = r.text;
        if (r.font) run["font"] = describeFont(*r.font);
        if (r.color) run["color"] = toHex(r.color->resolve(a));
        runs.push_back(std::move(run));
      }
      out["runs"] = std::move(runs);
    }
  }

 private:
  // Texts do not depend on the stack they sit in, so the key leaves the axis out.
  TextMetrics metrics(const Proposal& p, const LayoutScope& scope) const {
    if (!scope.cache) return measureText(runs_, style_, scope.env->font, p);
    const LayoutScope anywhere = scope.inStack(std::nullopt);
    const MeasureCache::Key key = cacheKey(*this, p, anywhere);
    if (const TextMetrics* hit = scope.cache->findText(key)) return *hit;
    const MeasureCache::Key naturalKey = cacheKey(*this, Proposal::unspecified(), anywhere);
    const TextMetrics* natural = scope.cache->findText(naturalKey);
    if (!natural) {
      natural = &scope.cache->storeText(naturalKey, remembered(Proposal::unspecified(), scope, [&] {
        return measureText(runs_, style_, scope.env->font, {});
      }));
    }
    TextMetrics m =
        remembered(p, scope, [&] { return measureText(runs_, style_, scope.env->font, p, natural); }, natural);
    return scope.cache->storeText(key, std::move(m));
  }

  // A text set for `p` in this layout or one before it.
  template <class Make>
  TextMetrics remembered(const Proposal& p, const LayoutScope& scope, Make make,
                         const TextMetrics* natural = nullptr) const {
    ShapedTextCache* shaped = scope.cache->shapedTexts();
    std::string key;
    if (shaped) {
      key = settingKey(runs_, style_, scope.env->font, p);
      if (const TextMetrics* hit = shaped->find(key)) return *hit;
    }
    TextMetrics m = make();
    if (m.layout && (!natural || m.layout != natural->layout)) scope.cache->countTextSet();
    if (shaped) shaped->store(key, m);
    return m;
  }

  std::vector<TextRun> runs_;
  TextStyle style_;
};

}  // namespace

View text(std::string content, TextStyle style) {
  return text(std::vector<TextRun>{TextRun{std::move(content), std::nullopt, std::nullopt}}, std::move(style));
}

View text(std::vector<TextRun> runs, TextStyle style) {
  if (runs.empty()) runs.push_back({});
  return View(std::make_shared<TextNode>(std::move(runs), std::move(style)));
}

}  // namespace ui
