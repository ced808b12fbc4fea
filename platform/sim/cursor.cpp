// The simulated cursors: the twelve standard cursors, drawn here at twice their point size,
// and the current system cursor from the scenario's "cursor" section:
//   {"current": "arrow", "visible": true}
// "current" is a standard cursor's name, null for no cursor, or a cursor of some application:
//   {"width": 16, "height": 16, "hotX": 1, "hotY": 1, "scale": 2, "like": "arrow",
//    "pattern": "solid" | "noise", "bitmap": true, "tiff": true}
// "like" copies a standard cursor's image and hot spot into a new object; "pattern" fills the
// image otherwise. `set` takes the same fields.

#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/sim/cursor_facet.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/symbols.h"

namespace platform::cursor {

base::Size Cursor::imageSize() const { return object_->size; }
base::Point Cursor::hotSpot() const { return object_->hotSpot; }
std::optional<Bitmap> Cursor::bitmap() const { return object_->bitmap; }

namespace {

void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A baseline little-endian TIFF: one uncompressed strip of RGBA with unassociated alpha.
std::string writeTiff(const Bitmap& bitmap) {
  const auto pixelBytes = static_cast<std::uint32_t>(bitmap.rgba.size());
  constexpr std::uint16_t kEntries = 10;
  const std::uint32_t ifdOffset = 8;
  const std::uint32_t ifdSize = 2 + kEntries * 12 + 4;
  const std::uint32_t bitsOffset = ifdOffset + ifdSize;
  const std::uint32_t pixelsOffset = bitsOffset + 8;
  std::string out = "II";
  put16(out, 42);
  put32(out, ifdOffset);
  put16(out, kEntries);
  auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    put16(out, tag);
    put16(out, type);
    put32(out, count);
    if (type == 3 && count == 1) {
      put16(out, static_cast<std::uint16_t>(value));
      put16(out, 0);
    } else {
      put32(out, value);
    }
  };
  entry(256, 4, 1, static_cast<std::uint32_t>(bitmap.pixelsWide));  // width
  entry(257, 4, 1, static_cast<std::uint32_t>(bitmap.pixelsHigh));  // height
  entry(258, 3, 4, bitsOffset);                                     // bits per sample
  entry(259, 3, 1, 1);                                              // no compression
  entry(262, 3, 1, 2);                                              // RGB
  entry(273, 4, 1, pixelsOffset);                                   // strip offset
  entry(277, 3, 1, 4);                                              // samples per pixel
  entry(278, 4, 1, static_cast<std::uint32_t>(bitmap.pixelsHigh));  // rows per strip
  entry(279, 4, 1, pixelBytes);                                     // strip bytes
  entry(338, 3, 1, 2);                                              // unassociated alpha
  put32(out, 0);
  for (int i = 0; i < 4; ++i) put16(out, 8);
  out.append(reinterpret_cast<const char*>(bitmap.rgba.data()), bitmap.rgba.size());
  return out;
}

}  // namespace

std::optional<std::string> Cursor::tiffRepresentation() const {
  if (!object_->tiffAvailable || !object_->bitmap) return std::nullopt;
  return writeTiff(*object_->bitmap);
}

namespace {

constexpr double kScale = 2;
constexpr double kSide = 16;  // points

// Shapes in unit coordinates (0..1 across the image, y downwards).
using Shape = bool (*)(double x, double y);

bool arrowShape(double x, double y) { return x >= 0.1 && y >= 0.05 && y <= 0.85 && x - 0.1 <= (y - 0.05) * 0.7; }
bool iBeamShape(double x, double y) {
  return (std::abs(x - 0.5) < 0.05 && y > 0.1 && y < 0.9) || (std::abs(x - 0.5) < 0.2 && (std::abs(y - 0.1) < 0.04 || std::abs(y - 0.9) < 0.04));
}
bool handShape(double x, double y) {
  return (std::abs(x - 0.4) < 0.08 && y > 0.05 && y < 0.6) || (x > 0.25 && x < 0.8 && y > 0.45 && y < 0.95);
}
bool crosshairShape(double x, double y) { return std::abs(x - 0.5) < 0.04 || std::abs(y - 0.5) < 0.04; }
bool openHandShape(double x, double y) {
  const bool finger = y > 0.1 && y < 0.55 && std::fmod(x * 10, 2.0) < 1.0 && x > 0.2 && x < 0.8;
  return finger || (x > 0.2 && x < 0.8 && y > 0.5 && y < 0.9);
}
bool closedHandShape(double x, double y) { return x > 0.2 && x < 0.8 && y > 0.35 && y < 0.85; }
bool leftRightShape(double x, double y) {
  const double arm = std::abs(y - 0.5);
  return (arm < 0.05 && x > 0.1 && x < 0.9) || (arm < 0.2 && (x < 0.1 + 0.2 - arm || x > 0.9 - 0.2 + arm) && x > 0.05 && x < 0.95);
}
bool upDownShape(double x, double y) { return leftRightShape(y, x); }
bool notAllowedShape(double x, double y) {
  const double r = std::hypot(x - 0.5, y - 0.5);
  return (r > 0.32 && r < 0.42) || (r < 0.35 && std::abs((x - 0.5) - (y - 0.5)) < 0.06);
}
bool copyShape(double x, double y) { return arrowShape(x, y) || (std::abs(x - 0.75) < 0.04 && std::abs(y - 0.75) < 0.18) || (std::abs(y - 0.75) < 0.04 && std::abs(x - 0.75) < 0.18); }
bool linkShape(double x, double y) { return arrowShape(x, y) || (std::abs(std::hypot(x - 0.75, y - 0.75) - 0.15) < 0.04); }
bool verticalIBeamShape(double x, double y) { return iBeamShape(y, x); }

struct StandardEntry {
  Shape shape;
  base::Point hotSpot;
};

const std::array<StandardEntry, 12> kStandard = {{
    {arrowShape, {2, 1}},        {iBeamShape, {8, 8}},       {handShape, {6, 1}},     {crosshairShape, {8, 8}},
    {openHandShape, {8, 8}},     {closedHandShape, {8, 8}},  {leftRightShape, {8, 8}}, {upDownShape, {8, 8}},
    {notAllowedShape, {8, 8}},   {copyShape, {2, 1}},        {linkShape, {2, 1}},     {verticalIBeamShape, {8, 8}},
}};

// Black where the shape is, white around it, clear elsewhere.
Bitmap drawShape(Shape shape, std::size_t pixels) {
  Bitmap bitmap{pixels, pixels, std::vector<std::uint8_t>(pixels * pixels * 4, 0)};
  auto inside = [&](long px, long py) {
    if (px < 0 || py < 0 || px >= static_cast<long>(pixels) || py >= static_cast<long>(pixels)) return false;
    return shape((static_cast<double>(px) + 0.5) / static_cast<double>(pixels),
                 (static_cast<double>(py) + 0.5) / static_cast<double>(pixels));
  };
  for (long py = 0; py < static_cast<long>(pixels); ++py) {
    for (long px = 0; px < static_cast<long>(pixels); ++px) {
      std::uint8_t* p = &bitmap.rgba[(static_cast<std::size_t>(py) * pixels + static_cast<std::size_t>(px)) * 4];
      if (inside(px, py)) {
        p[0] = p[1] = p[2] = 0;
        p[3] = 255;
      } else if (inside(px - 1, py) || inside(px + 1, py) || inside(px, py - 1) || inside(px, py + 1)) {
        p[0] = p[1] = p[2] = 255;
        p[3] = 255;
      }
    }
  }
  return bitmap;
}

std::shared_ptr<const Cursor::Object> makeStandard(std::size_t index) {
  auto object = std::make_shared<Cursor::Object>();
  object->size = {kSide, kSide};
  object->hotSpot = kStandard[index].hotSpot;
  object->bitmap = drawShape(kStandard[index].shape, static_cast<std::size_t>(kSide * kScale));
  return object;
}

const std::array<std::shared_ptr<const Cursor::Object>, 12>& standardObjects() {
  static const auto* objects = [] {
    auto* all = new std::array<std::shared_ptr<const Cursor::Object>, 12>();
    for (std::size_t i = 0; i < all->size(); ++i) (*all)[i] = makeStandard(i);
    return all;
  }();
  return *objects;
}

}  // namespace

Cursor standardCursor(StandardCursor kind) { return Cursor(standardObjects()[static_cast<std::size_t>(kind)]); }

}  // namespace platform::cursor

namespace platform::sim {
namespace {

const std::map<std::string, cursor::StandardCursor, std::less<>>& standardNames() {
  using cursor::StandardCursor;
  static const auto* names = new std::map<std::string, StandardCursor, std::less<>>{
      {"arrow", StandardCursor::arrow},
      {"iBeam", StandardCursor::iBeam},
      {"pointingHand", StandardCursor::pointingHand},
      {"crosshair", StandardCursor::crosshair},
      {"openHand", StandardCursor::openHand},
      {"closedHand", StandardCursor::closedHand},
      {"resizeLeftRight", StandardCursor::resizeLeftRight},
      {"resizeUpDown", StandardCursor::resizeUpDown},
      {"operationNotAllowed", StandardCursor::operationNotAllowed},
      {"dragCopy", StandardCursor::dragCopy},
      {"dragLink", StandardCursor::dragLink},
      {"iBeamForVerticalLayout", StandardCursor::iBeamForVerticalLayout},
  };
  return *names;
}

// A cursor of some application, as the scenario describes it.
std::optional<std::shared_ptr<const cursor::Cursor::Object>> customCursor(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  const auto like = reader.optional<std::string>("like");
  const double width = reader.optionalOr<double>("width", 16);
  const double height = reader.optionalOr<double>("height", 16);
  const double hotX = reader.optionalOr<double>("hotX", 0);
  const double hotY = reader.optionalOr<double>("hotY", 0);
  const double scale = reader.optionalOr<double>("scale", 2);
  const auto pattern = reader.optionalOr<std::string>("pattern", "solid");
  const bool hasBitmap = reader.optionalOr<bool>("bitmap", true);
  const bool tiff = reader.optionalOr<bool>("tiff", true);
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  auto object = std::make_shared<cursor::Cursor::Object>();
  if (like) {
    const auto it = standardNames().find(*like);
    if (it == standardNames().end()) {
      error = "like: not a standard cursor";
      return std::nullopt;
    }
    const auto standard = cursor::standardCursor(it->second);
    object->size = standard.imageSize();
    object->hotSpot = standard.hotSpot();
    object->bitmap = standard.bitmap();
  } else {
    if (!(width >= 0 && height >= 0 && scale > 0 && width * scale <= 4096 && height * scale <= 4096)) {
      error = "width, height, scale: out of range";
      return std::nullopt;
    }
    object->size = {width, height};
    object->hotSpot = {hotX, hotY};
    const auto wide = static_cast<std::size_t>(width * scale);
    const auto high = static_cast<std::size_t>(height * scale);
    cursor::Bitmap bitmap{wide, high, std::vector<std::uint8_t>(wide * high * 4, 255)};
    if (pattern == "noise") {
      std::uint32_t state = 0x9e3779b9;
      for (auto& byte : bitmap.rgba) {
        state = state * 1664525 + 1013904223;
        byte = static_cast<std::uint8_t>(state >> 24);
      }
    } else {
      for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) bitmap.rgba[i] = 200;  // a plain red-tinted square
    }
    object->bitmap = std::move(bitmap);
  }
  if (!hasBitmap) object->bitmap.reset();
  object->tiffAvailable = tiff;
  return object;
}

}  // namespace

base::Json CursorFacet::defaultScenario() const { return {{"current", "arrow"}, {"visible", true}}; }

std::optional<std::string> CursorFacet::load(const base::Json& section) {
  // A section that names only some fields keeps the defaults of the others.
  apply(defaultScenario());
  return apply(section);
}

std::optional<std::string> CursorFacet::apply(const base::Json& section) {
  base::FieldReader reader(section);
  const auto visible = reader.optional<bool>("visible");
  if (!reader.ok()) return reader.error();
  if (section.contains("current")) {
    const auto& current = section["current"];
    if (current.is_null()) {
      current_.reset();
      currentObject_.reset();
    } else if (current.is_string()) {
      const auto it = standardNames().find(current.get<std::string>());
      if (it == standardNames().end()) return "current: not a standard cursor";
      current_ = cursor::standardCursor(it->second);
      currentObject_ = cursor::standardObjects()[static_cast<std::size_t>(it->second)];
    } else {
      std::string error;
      auto object = customCursor(current, error);
      if (!object) return "current: " + error;
      currentObject_ = *object;
      current_ = cursor::Cursor(currentObject_);
    }
    currentJson_ = current;
  }
  if (visible) visible_ = *visible;
  return std::nullopt;
}

base::Json CursorFacet::dump() const { return {{"current", currentJson_}, {"visible", visible_}}; }

base::Json CursorFacet::set(const base::Json& request) {
  if (auto error = apply(request)) return base::Json{{"error", *error}};
  desktop().log("cursor-changed", dump());
  return base::Json::object();
}

void CursorFacet::show(const cursor::Cursor& shown, std::string_view how) {
  // Programs set their cursor on every pointer event: the same cursor again changes nothing
  // and costs no more than the comparison.
  const bool changed = current_ != shown;
  if (changed) {
    currentJson_ = "custom";
    for (const auto& [name, kind] : standardNames()) {
      if (cursor::standardCursor(kind) == shown) {
        currentJson_ = name;
        currentObject_ = cursor::standardObjects()[static_cast<std::size_t>(kind)];
      }
    }
    current_ = shown;
  }
  if (changed || how != "set") desktop().log("cursor-set", {{"cursor", currentJson_}, {"how", how}});
}

void CursorFacet::push(const cursor::Cursor& pushed) {
  if (current_) pushed_.push_back(*current_);
  show(pushed, "push");
}

void CursorFacet::pop() {
  if (pushed_.empty()) return;
  const auto back = pushed_.back();
  pushed_.pop_back();
  show(back, "pop");
}

namespace {

SIMDESK_FACET(CursorFacet);

bool cursorIsVisible() {
  auto& desktop = Desktop::instance();
  auto lock = desktop.lock();
  return desktop.facet<CursorFacet>().visible();
}

const cursor::IsVisibleFunction kIsVisible = &cursorIsVisible;
SIMDESK_SYMBOL(CursorIsVisible, cursor::kIsVisibleName, &kIsVisible);

}  // namespace
}  // namespace platform::sim

namespace platform::cursor {

std::optional<Cursor> currentSystemCursor() {
  auto& desktop = sim::Desktop::instance();
  auto lock = desktop.lock();
  return desktop.facet<sim::CursorFacet>().current();
}

}  // namespace platform::cursor

namespace platform::cursor {

void setCursor(const Cursor& cursor) {
  sim::withFacet<sim::CursorFacet>([&](sim::CursorFacet& f) { f.show(cursor, "set"); });
}

void pushCursor(const Cursor& cursor) {
  sim::withFacet<sim::CursorFacet>([&](sim::CursorFacet& f) { f.push(cursor); });
}

void popCursor() {
  sim::withFacet<sim::CursorFacet>([](sim::CursorFacet& f) { f.pop(); });
}

}  // namespace platform::cursor
