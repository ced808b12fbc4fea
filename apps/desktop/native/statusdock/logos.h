#pragma once
// Logos: the vector logos the host sends as SVG text, decoded once and kept while they are among
// those last asked for; the product's own
// mark, which the host names with a sentinel; and the status item's icon in its four variants
// (light or dark menu bar, remote-controlled or not), or the host application's own icon when
// the host runs the panel under a name of its own. One instance per process, owned by the status
// controller. Main thread only.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "apps/desktop/native/statusdock/host_brand.h"
#include "base/bounded_cache.h"
#include "platform/app_image.h"
#include "ui/color.h"
#include "ui/image.h"
#include "ui/view.h"

namespace statusdock {

// The product mark in a 24 × 24 box: its outline, then a chevron inside it (cut out of the
// outline by the even-odd rule). The silhouette is the outline alone.
extern const std::string_view kTavikMarkPath;
extern const std::string_view kTavikSilhouettePath;

// A logo as the panel draws it: a template is drawn as a mask in the view's colour, any other
// image in its own colours.
struct LogoImage {
  ui::ImageData data;
  bool isTemplate = true;
};
using LogoRef = std::shared_ptr<const LogoImage>;

class Logos {
 public:
  // The value of a logo field that stands for the product's own mark.
  static constexpr std::string_view kTavikSentinel = "tavik:mark";
  static constexpr double kStatusIconSide = 18;

  // The brand whose name and icon the logos use; the process's own by default.
  explicit Logos(HostBrand::Values brand = HostBrand::values());

  // The image of a logo value: the mark (or, under a custom name, the host's icon as it is) for
  // the sentinel, else the value read as a complete SVG document; none when it makes no image.
  // Images made from SVG are templates and are kept, so the same value gives the same image,
  // within the cache's limits: a host that sends new logos with every view makes the oldest go,
  // not the process grow.
  LogoRef image(const std::string& svg);

  // Far more logos than a view shows (a few dozen sources and tasks share a handful); the bytes
  // count each text twice, as the key and as the document parsed from it, so at least eight of
  // the largest logos a view may hold fit.
  static constexpr base::BoundedCache<LogoRef>::Limits kCacheLimits{.entries = 128, .bytes = 16 << 20};
  std::size_t cachedCount() const { return cache_.size(); }

  // The status button's image: the built-in icon for the menu bar's appearance, with the
  // remote-control dot when `controlled`; under a custom name the host's icon instead (none
  // without one). Each variant is made once, so the same arguments give the same image.
  platform::app::ImageRef statusIcon(bool dark, bool controlled);

  // The documents the built-in images are drawn from.
  static std::string markSvg();
  static std::string statusIconSvg(bool dark, bool controlled);

 private:
  platform::app::ImageRef customStatusIcon();
  platform::app::ImageRef customControlledStatusIcon();

  HostBrand::Values brand_;
  LogoRef hostLogo_;  // the host's icon in its own colours, for the sentinel under a custom name
  base::BoundedCache<LogoRef> cache_{kCacheLimits};
  std::array<std::optional<platform::app::ImageRef>, 4> builtIn_;
  std::optional<platform::app::ImageRef> custom_;
  std::optional<platform::app::ImageRef> customControlled_;
};

// A logo in a square of `size` points, fitted keeping its aspect ratio; a template logo in
// `color`. A value that makes no image takes the same square, empty, so the layout holds.
ui::View logoView(Logos& logos, const std::string& svg, ui::Color color, double size = 13);

}  // namespace statusdock
