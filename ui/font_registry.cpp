#include "ui/font_registry.h"

#include <filesystem>
#include <map>
#include <set>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace ui::fonts {
namespace {

struct FcPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FcObjectSetDeleter {
  void operator()(FcObjectSet* p) const { FcObjectSetDestroy(p); }
};
struct FcFontSetDeleter {
  void operator()(FcFontSet* p) const { FcFontSetDestroy(p); }
};

class Registry {
 public:
  static Registry& instance() {
    static Registry registry;
    return registry;
  }

  PangoContext* context() { return context_.get(); }

  bool registerFile(const std::string& path, std::string* error) {
    // Adding a file twice would give fontconfig a second copy of its faces to keep.
    std::error_code ec;
    const std::string canonical = std::filesystem::weakly_canonical(path, ec).string();
    if (registered_.contains(canonical)) return true;
    FcConfig* config = FcConfigGetCurrent();
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) {
      if (error) *error = "not a readable font file: " + path;
      return false;
    }
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_.get()));
    lookups_.clear();
    registered_.insert(canonical);
    ++generation_;
    return true;
  }
  std::uint64_t generation() const { return generation_; }

  std::optional<Face> find(std::string_view name) {
    const std::string key(name);
    if (auto it = lookups_.find(key); it != lookups_.end()) return it->second;
    std::unique_ptr<FcPattern, FcPatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(key.c_str()));
    std::unique_ptr<FcObjectSet, FcObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_FILE, nullptr));
    std::unique_ptr<FcFontSet, FcFontSetDeleter> set(FcFontList(FcConfigGetCurrent(), pattern.get(), objects.get()));
    std::optional<Face> face;
    if (set && set->nfont > 0) {
      FcPattern* found = set->fonts[0];
      FcChar8* family = nullptr;
      FcChar8* file = nullptr;
      int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
      if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch) {
        FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(found, FC_SLANT, 0, &slant);
        FcPatternGetString(found, FC_FILE, 0, &file);
        face = Face{reinterpret_cast<const char*>(family), FcWeightToOpenType(weight), slant != FC_SLANT_ROMAN,
                    file ? reinterpret_cast<const char*>(file) : ""};
      }
    }
    lookups_.emplace(key, face);
    return face;
  }

 private:
  Registry() : fontMap_(pango_cairo_font_map_new()) {
    context_.reset(pango_font_map_create_context(fontMap_.get()));
    std::unique_ptr<cairo_font_options_t, graphics::CairoDeleter> options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_.get(), options.get());
    pango_cairo_context_set_resolution(context_.get(), 72);
    pango_context_set_round_glyph_positions(context_.get(), FALSE);
  }

  graphics::GObjectPtr<PangoFontMap> fontMap_;
  graphics::GObjectPtr<PangoContext> context_;
  std::map<std::string, std::optional<Face>> lookups_;
  std::set<std::string> registered_;
  std::uint64_t generation_ = 0;
};

PangoWeight pangoWeight(int cssWeight) { return static_cast<PangoWeight>(cssWeight); }

}  // namespace

bool registerFile(const std::string& path, std::string* error) {
  return Registry::instance().registerFile(path, error);
}

std::uint64_t generation() { return Registry::instance().generation(); }

std::optional<Face> findPostScriptName(std::string_view name) { return Registry::instance().find(name); }

PangoContext* context() { return Registry::instance().context(); }

std::string familyOf(const Font& font) {
  if (!font.postScriptName.empty()) {
    if (auto face = findPostScriptName(font.postScriptName)) return face->family;
  }
  switch (font.design) {
    case FontDesign::monospaced: return "DejaVu Sans Mono";
    case FontDesign::serif: return "DejaVu Serif";
    case FontDesign::standard:
    case FontDesign::rounded: break;
  }
  return "Inter";
}

graphics::FontDescriptionPtr describe(const Font& font, double scale) {
  graphics::FontDescriptionPtr desc(pango_font_description_new());
  int weight = numericWeight(font.weight);
  bool italic = font.italic;
  std::string family = "Inter";
  std::optional<Face> face;
  if (!font.postScriptName.empty()) face = findPostScriptName(font.postScriptName);
  if (face) {
    family = face->family;
    weight = face->weight;
    italic = face->italic;
  } else {
    family = familyOf(Font::system(font.size, font.weight, font.design));
  }
  pango_font_description_set_family(desc.get(), family.c_str());
  pango_font_description_set_weight(desc.get(), pangoWeight(weight));
  pango_font_description_set_style(desc.get(), italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(desc.get(), font.size * scale * PANGO_SCALE);
  return desc;
}

}  // namespace ui::fonts
