#include "ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include <pango/pangocairo.h>

#include "base/grapheme_boundary.h"
#include "ui/font_registry.h"
#include "graphics/gobject_handles.h"

namespace ui {
namespace {

constexpr double kFitSlack = 0.01;  // rounding in Pango units must not count as overflow

// No line is shown wider than this many points, wider than any screen: a line set without a
// width to wrap at is cut past it.
constexpr double kWidestLineShown = 32768;
// How far into a line (in points) what can show is looked for: Pango's extents, in 1/1024 of a
// point in an int, end at two million.
constexpr double kFarthestReach = 1 << 20;
// The bytes of a line kept at first when what cannot show is cut from it; doubled until what
// is kept reaches past what shows. Shorter texts are shaped whole.
constexpr std::size_t kFirstKept = 1024;

int toPango(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }
double fromPango(int units) { return static_cast<double>(units) / PANGO_SCALE; }

struct Setting {
  double scale = 1;
  std::optional<double> wrapWidth;
  std::optional<int> maxLines;  // with ellipsis
  // Without an ellipsis: the lines that matter (whether the text fits in them); the text past
  // them may be left out.
  std::optional<int> linesThatMatter;
};

void insert(PangoAttrList* list, PangoAttribute* attr, std::size_t start, std::size_t end) {
  attr->start_index = static_cast<guint>(start);
  attr->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, attr);
}

void addColor(PangoAttrList* list, const Rgba& c, std::size_t start, std::size_t end) {
  auto channel = [](double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
  insert(list, pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b)), start, end);
  insert(list, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.a))), start, end);
}

PangoEllipsizeMode ellipsizeMode(TruncationMode m) {
  switch (m) {
    case TruncationMode::head: return PANGO_ELLIPSIZE_START;
    case TruncationMode::middle: return PANGO_ELLIPSIZE_MIDDLE;
    case TruncationMode::tail: return PANGO_ELLIPSIZE_END;
  }
  return PANGO_ELLIPSIZE_END;
}

graphics::GObjectPtr<PangoLayout> layoutOf(const std::vector<TextRun>& runs, const TextStyle& style, const Font& baseFont,
                                 const Setting& setting, const std::optional<Appearance>& colorsFor) {
  graphics::GObjectPtr<PangoLayout> layout(pango_layout_new(fonts::context()));
  const std::string text = joinedText(runs);
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  auto base = fonts::describe(baseFont, setting.scale);
  pango_layout_set_font_description(layout.get(), base.get());

  graphics::AttrListPtr attrs(pango_attr_list_new());
  std::size_t offset = 0;
  for (const auto& run : runs) {
    const std::size_t end = offset + run.text.size();
    const Font& font = run.font ? *run.font : baseFont;
    if (run.font) insert(attrs.get(), pango_attr_font_desc_new(fonts::describe(font, setting.scale).get()), offset, end);
    if (font.monospacedDigits) insert(attrs.get(), pango_attr_font_features_new("tnum=1"), offset, end);
    if (colorsFor && run.color) addColor(attrs.get(), run.color->resolve(*colorsFor), offset, end);
    offset = end;
  }
  if (style.tracking != 0) {
    insert(attrs.get(), pango_attr_letter_spacing_new(toPango(style.tracking * setting.scale)), 0, text.size());
  }
  // Words broken to fit a narrow width are cut, not hyphenated.
  insert(attrs.get(), pango_attr_insert_hyphens_new(FALSE), 0, text.size());
  pango_layout_set_attributes(layout.get(), attrs.get());
  pango_layout_set_spacing(layout.get(), toPango(style.lineSpacing));

  if (setting.wrapWidth) {
    pango_layout_set_width(layout.get(), toPango(*setting.wrapWidth + kFitSlack));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  }
  if (setting.maxLines) {
    pango_layout_set_height(layout.get(), -*setting.maxLines);
    pango_layout_set_ellipsize(layout.get(), ellipsizeMode(style.truncation));
  }
  switch (style.alignment) {
    case TextAlignment::leading: pango_layout_set_alignment(layout.get(), PANGO_ALIGN_LEFT); break;
    case TextAlignment::center: pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER); break;
    case TextAlignment::trailing: pango_layout_set_alignment(layout.get(), PANGO_ALIGN_RIGHT); break;
  }
  return layout;
}

// ---- What can show ------------------------------------------------------------------------
// A text far longer than its lines can show is cut before it is shaped: shaping costs in
// proportion to the length, and a line's extents past two million points overflow. Each line
// of the text (between line breaks) keeps its start, and for an ellipsis at the head or in the
// middle its end too, each reaching further than all its lines can show; only the stretch
// between, which can never show, is left out, at character boundaries. A text that fits its
// lines is never cut, nor is one that wraps onto as many lines as it needs.

using ByteRange = std::pair<std::size_t, std::size_t>;

// How far into a line (in points, as one line) its text may show.
std::optional<double> reachOf(const Setting& s) {
  if (!s.wrapWidth) return kWidestLineShown;
  const std::optional<int> lines = s.maxLines ? s.maxLines : s.linesThatMatter;
  if (!lines) return std::nullopt;
  // One line to spare, past the last that shows.
  return std::min(kFarthestReach, (static_cast<double>(*lines) + 1) * std::max(*s.wrapWidth, 1.0));
}

// The runs' stretches within `kept` (byte ranges of the joined text, in order), each keeping
// its run's font and colour.
std::vector<TextRun> runsWithin(const std::vector<TextRun>& runs, const std::vector<ByteRange>& kept) {
  std::vector<TextRun> out;
  std::size_t offset = 0;
  for (const auto& run : runs) {
    const std::size_t end = offset + run.text.size();
    for (const auto& [from, to] : kept) {
      const std::size_t a = std::max(from, offset), b = std::min(to, end);
      if (a < b) out.push_back({run.text.substr(a - offset, b - a), run.font, run.color});
    }
    offset = end;
  }
  if (out.empty()) out.push_back({});
  return out;
}

// Where each line of `text` begins and ends, without its line break.
std::vector<ByteRange> linesOf(std::string_view text) {
  std::vector<ByteRange> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t breakLength = 0;
    if (text[i] == '\n' || text[i] == '\r') {
      breakLength = 1;
    } else if (text.compare(i, 3, "\u2028") == 0 || text.compare(i, 3, "\u2029") == 0) {
      breakLength = 3;
    }
    if (breakLength == 0) {
      ++i;
      continue;
    }
    lines.emplace_back(start, i);
    i += breakLength;
    start = i;
  }
  lines.emplace_back(start, text.size());
  return lines;
}

std::vector<TextRun> runsThatCanShow(const std::vector<TextRun>& runs, const TextStyle& style, const Font& baseFont,
                                     const Setting& setting) {
  std::size_t length = 0;
  for (const auto& run : runs) length += run.text.size();
  if (length <= 2 * kFirstKept) return runs;
  const std::optional<double> reach = reachOf(setting);
  if (!reach) return runs;
  const std::string text = joinedText(runs);
  // An ellipsis at the head or in the middle shows a line's end.
  const bool keepsEnd = setting.maxLines && style.truncation != TruncationMode::tail;
  const Setting oneLine{setting.scale, std::nullopt, std::nullopt, std::nullopt};
  const auto reaches = [&](std::size_t from, std::size_t to) {
    auto probe = layoutOf(runsWithin(runs, {{from, to}}), style, baseFont, oneLine, std::nullopt);
    PangoRectangle logical;
    pango_layout_get_extents(probe.get(), nullptr, &logical);
    return fromPango(logical.width) >= *reach;
  };

  std::vector<ByteRange> kept;
  std::size_t keptFrom = 0;
  for (const auto& [start, end] : linesOf(text)) {
    const std::string_view line = std::string_view(text).substr(start, end - start);
    for (std::size_t bytes = kFirstKept; (keepsEnd ? 2 * bytes : bytes) < line.size(); bytes *= 2) {
      const std::size_t headEnd = start + base::graphemeBoundaryFrom(line, bytes);
      const std::size_t tailStart = keepsEnd ? start + base::graphemeBoundaryFrom(line, line.size() - bytes) : end;
      if (headEnd >= tailStart) break;
      if (reaches(start, headEnd) && (!keepsEnd || reaches(tailStart, end))) {
        kept.emplace_back(keptFrom, headEnd);
        keptFrom = tailStart;
        break;
      }
    }
  }
  if (kept.empty()) return runs;
  kept.emplace_back(keptFrom, text.size());
  return runsWithin(runs, kept);
}

graphics::GObjectPtr<PangoLayout> makeLayout(const std::vector<TextRun>& runs, const TextStyle& style, const Font& baseFont,
                                   const Setting& setting, const std::optional<Appearance>& colorsFor) {
  return layoutOf(runsThatCanShow(runs, style, baseFont, setting), style, baseFont, setting, colorsFor);
}

TextMetrics metricsOf(PangoLayout* layout, const Setting& setting) {
  TextMetrics m;
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  m.size = {fromPango(logical.width), fromPango(logical.height)};
  if (setting.wrapWidth) m.size.width = std::min(m.size.width, *setting.wrapWidth);
  m.firstBaseline = fromPango(pango_layout_get_baseline(layout));
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int last = 0;
  do {
    last = pango_layout_iter_get_baseline(iter);
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  m.lastBaseline = fromPango(last);
  m.lineCount = pango_layout_get_line_count(layout);
  m.truncated = pango_layout_is_ellipsized(layout);
  m.scale = setting.scale;
  m.wrapWidth = setting.wrapWidth;
  m.maxLines = setting.maxLines;
  return m;
}

TextMetrics set(const std::vector<TextRun>& runs, const TextStyle& style, const Font& baseFont, const Setting& s) {
  auto layout = makeLayout(runs, style, baseFont, s, std::nullopt);
  TextMetrics m = metricsOf(layout.get(), s);
  m.layout = std::shared_ptr<PangoLayout>(layout.release(), graphics::GObjectDeleter());
  return m;
}

}  // namespace

std::string joinedText(const std::vector<TextRun>& runs) {
  std::string text;
  for (const auto& run : runs) text += run.text;
  return text;
}

std::string settingKey(const std::vector<TextRun>& runs, const TextStyle& style, const Font& baseFont,
                       const Proposal& proposal) {
  std::string key;
  auto add = [&key](double v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
  auto addFont = [&](const Font& f) {
    add(f.size);
    key += static_cast<char>(static_cast<int>(f.weight) + 'a');
    key += static_cast<char>(static_cast<int>(f.design) + 'a');
    key += f.italic ? 'i' : '-';
    key += f.monospacedDigits ? 'm' : '-';
    key += f.postScriptName;
    key += '\0';
  };
  // A font file registered since may set the same text in another face.
  add(static_cast<double>(fonts::generation()));
  addFont(baseFont);
  add(proposal.width.value_or(-1));
  add(proposal.height.value_or(-1));
  add(style.lineLimit.value_or(-1));
  add(style.lineSpacing);
  add(style.tracking);
  add(style.minimumScaleFactor);
  key += static_cast<char>(static_cast<int>(style.truncation) + 'a');
  key += static_cast<char>(static_cast<int>(style.alignment) + 'a');
  for (const auto& run : runs) {
    key += run.font ? 'f' : '-';
    if (run.font) addFont(*run.font);
    add(static_cast<double>(run.text.size()));
    key += run.text;
  }
  return key;
}

TextMetrics measureText(const std::vector<TextRun>& runs, const TextStyle& style, const Font& baseFont,
                        const Proposal& proposal, const TextMetrics* knownNatural) {
  const std::optional<int> limit = style.lineLimit ? std::optional<int>(std::max(1, *style.lineLimit)) : std::nullopt;
  const std::optional<double> width =
      proposal.width && std::isfinite(*proposal.width) ? std::optional<double>(std::max(0.0, *proposal.width))
                                                       : std::nullopt;
  // Infinite when the height does not limit the lines.
  const double height = proposal.height && std::isfinite(*proposal.height) ? *proposal.height : kInfinity;
  const bool heightLimits = std::isfinite(height);

  // Without a width to fit, lines break only at newlines.
  const TextMetrics natural = knownNatural ? *knownNatural : set(runs, style, baseFont, {1, std::nullopt, std::nullopt, std::nullopt});
  const bool naturalFitsLines = !limit || natural.lineCount <= *limit;
  if (!width || natural.size.width <= *width + kFitSlack) {
    if (naturalFitsLines) return natural;
    return set(runs, style, baseFont, {1, natural.size.width, limit, std::nullopt});
  }

  if (*width < 0.5) {
    // Offered nothing, as stacks do to learn how small a child can get: no text shows, and
    // the height is that of one line.
    TextMetrics none = natural;
    none.size = {0, natural.lineCount > 0 ? natural.size.height / natural.lineCount : natural.size.height};
    none.lastBaseline = none.firstBaseline;
    none.wrapWidth = 0.0;
    none.maxLines = 1;
    none.lineCount = 1;
    none.truncated = true;
    none.layout.reset();
    return none;
  }

  auto fits = [&](const TextMetrics& m) {
    if (limit && m.lineCount > *limit) return false;
    if (!limit && heightLimits && m.size.height > height + kFitSlack && m.lineCount > 1) return false;
    return true;
  };
  // Whether it fits is all that matters of lines past the limit.
  auto wrapped = [&](double scale) { return set(runs, style, baseFont, {scale, width, std::nullopt, limit}); };

  TextMetrics best = wrapped(1);
  if (fits(best)) return best;
  double scale = 1;
  const double minimum = std::clamp(style.minimumScaleFactor, 0.01, 1.0);
  if (minimum < 1) {
    TextMetrics smallest = wrapped(minimum);
    if (fits(smallest)) {
      // The largest scale that fits, to a few percent of the font size.
      double lo = minimum, hi = 1;
      best = smallest;
      for (int i = 0; i < 7; ++i) {
        const double mid = (lo + hi) / 2;
        TextMetrics m = wrapped(mid);
        if (fits(m)) {
          lo = mid;
          best = m;
        } else {
          hi = mid;
        }
      }
      return best;
    }
    scale = minimum;
  }
  // Still too long: keep as many lines as allowed and cut the rest.
  int keep = limit.value_or(best.lineCount);
  if (!limit && heightLimits) {
    const TextMetrics one = set(runs, style, baseFont, {scale, width, 1, std::nullopt});
    const double lineHeight = one.size.height + style.lineSpacing;
    keep = std::max(1, static_cast<int>(std::floor((height + style.lineSpacing + kFitSlack) / lineHeight)));
  }
  return set(runs, style, baseFont, {scale, width, keep, std::nullopt});
}

void drawText(cairo_t* cr, const std::vector<TextRun>& runs, const TextStyle& style, const Font& baseFont,
              const Color& baseColor, Appearance appearance, const TextMetrics& metrics, Point origin) {
  // Runs with colours of their own need them in the layout, which shapes it anew; unless one
  // colour runs through the whole text, which is then the colour the shaped text is painted in.
  const bool coloured = std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return r.color.has_value(); });
  const bool oneColour = coloured && std::all_of(runs.begin(), runs.end(), [&](const TextRun& r) {
    return r.color && *r.color == *runs.front().color;
  });
  graphics::GObjectPtr<PangoLayout> own;
  PangoLayout* layout = metrics.layout.get();
  if (!layout || (coloured && !oneColour)) {
    own = makeLayout(runs, style, baseFont, {metrics.scale, metrics.wrapWidth, metrics.maxLines, std::nullopt}, appearance);
    layout = own.get();
  }
  const Rgba c = (oneColour && !own ? *runs.front().color : baseColor).resolve(appearance);
  graphics::CairoSave save(cr);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  cairo_move_to(cr, origin.x, origin.y);
  pango_cairo_show_layout(cr, layout);
  cairo_new_path(cr);
}

}  // namespace ui
