#pragma once
// A status item in the system's menu bar: a button with an image and a title, placed by the
// system near the right end of the main screen's menu bar once it has room for it (until then
// the button has no window and no frame). The item stays until its handle is destroyed. Main
// thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app_image.h"
#include "platform/application.h"
#include "platform/event_monitors.h"
#include "platform/screens.h"

namespace platform::app {

enum class ImagePosition { noImage, imageOnly, imageLeading };

// How a title is drawn; none draws it in the button's own font.
struct TitleAttributes {
  double fontSize = 13;
  bool monospacedDigits = false;
  double baselineOffset = 0;
  bool operator==(const TitleAttributes&) const = default;
};

struct AttributedTitle {
  std::string text{};
  std::optional<TitleAttributes> attributes{};
  bool operator==(const AttributedTitle&) const = default;
};

class StatusButton {
 public:
  virtual ~StatusButton() = default;

  virtual void setImage(ImageRef image) = 0;
  virtual ImageRef image() const = 0;
  virtual void setAttributedTitle(AttributedTitle title) = 0;
  virtual AttributedTitle attributedTitle() const = 0;
  virtual void setImagePosition(ImagePosition position) = 0;
  virtual ImagePosition imagePosition() const = 0;
  virtual void setToolTip(std::optional<std::string> toolTip) = 0;
  virtual std::optional<std::string> toolTip() const = 0;
  virtual void setAccessibilityLabel(std::optional<std::string> label) = 0;
  virtual std::optional<std::string> accessibilityLabel() const = 0;
  virtual void highlight(bool highlighted) = 0;
  virtual bool isHighlighted() const = 0;

  // The action, run on the main thread when a mouse-up of `mask` ends a press on the button
  // (the default: the left button only). currentEvent() is that mouse-up meanwhile.
  virtual void setAction(std::function<void()> action, EventTypeMask mask = kLeftMouseUpMask) = 0;

  // The button's window and its frame in the screens' space; none until the system has placed
  // the item.
  virtual std::optional<std::uint32_t> windowNumber() const = 0;
  virtual std::optional<Rect> frameInScreen() const = 0;

  // The appearance of the menu bar it sits in. The observer is told the current one at once,
  // then every change, on the main queue; it lasts as long as the button.
  virtual Appearance effectiveAppearance() const = 0;
  virtual void observeAppearance(std::function<void(Appearance)> observer) = 0;
};

class StatusItem {
 public:
  // A variable-length item in the system status bar; none when the system refuses it.
  static std::unique_ptr<StatusItem> create();
  virtual ~StatusItem() = default;

  // The name under which the system remembers where the user placed the item.
  virtual void setAutosaveName(std::string name) = 0;
  virtual const std::string& autosaveName() const = 0;
  virtual StatusButton& button() = 0;
};

}  // namespace platform::app
