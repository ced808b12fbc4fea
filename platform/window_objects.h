#pragma once
// The window objects of this application, as a window toolkit's window class sees them: the
// window's number, its content view and first responder, its background colour and appearance,
// its key status and where the pointer is over it. A toolkit enters the object of each window
// it makes; a window class of its own may answer further methods by name (as a host's window
// class answers "vibrantView"). The objects of windows that closed are gone from the list.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/app_views.h"
#include "platform/application.h"

namespace platform::app {

class WindowObject {
 public:
  explicit WindowObject(std::uint32_t windowNumber);
  virtual ~WindowObject();
  WindowObject(const WindowObject&) = delete;
  WindowObject& operator=(const WindowObject&) = delete;

  std::uint32_t windowNumber() const { return number_; }

  View* contentView() const { return content_.get(); }
  void setContentView(std::shared_ptr<View> view);
  // The view that takes key input; none, or a view of this window.
  View* firstResponder() const;
  bool makeFirstResponder(View* view);

  Color backgroundColor() const { return background_; }
  void setBackgroundColor(Color color);
  // The window's own appearance; none follows the application's. Its views hear of a change.
  std::optional<Appearance> appearance() const { return appearance_; }
  void setAppearance(std::optional<Appearance> appearance);
  Appearance effectiveAppearance() const;

  bool isKey() const;
  // The pointer in the window's content area (origin at its bottom left, y up), read outside
  // the event stream.
  Point mouseLocationOutsideOfEventStream() const;

  // The method named "vibrantView" of the window's class, asked for by name: none when the class
  // has no such method; otherwise whatever view it returns (possibly none).
  virtual std::optional<std::shared_ptr<View>> vibrantView() const { return std::nullopt; }

  Attachments& attachments() { return attachments_; }

  // Tells the window server what the window's objects show now (its dump).
  void publish() const;

 private:
  std::uint32_t number_;
  std::shared_ptr<View> content_;
  std::weak_ptr<View> firstResponder_;
  Color background_ = kWindowBackgroundLight;
  std::optional<Appearance> appearance_;
  Attachments attachments_;
};

// Enters the object of one of this application's windows; it is listed while the window is open.
void registerWindowObject(std::shared_ptr<WindowObject> object);
// The objects of this application's open windows, in the window list's order (front to back).
std::vector<std::shared_ptr<WindowObject>> windowObjects();
// The object of the window that holds `view` in its content view tree; none when none does.
std::shared_ptr<WindowObject> windowObjectOf(const View& view);

}  // namespace platform::app
