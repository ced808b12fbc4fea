// A view host as a window's content: the window's events reach the views in the content's
// space, a labelled view is found for the control channel, and the appearance and size the
// window gives are the host's.

#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/virtual_clock.h"
#include "ui/shape_view.h"
#include "ui/window_hosting.h"

namespace ui {
namespace {

namespace app = platform::app;

class WindowHostingTest : public ::testing::Test {
 protected:
  WindowHostingTest() {
    View pad = fill(Shape::rectangle(), Color::hex(0x30d158))
                   .frame(40, 40)
                   .onTap([this] { log.push_back("tap"); })
                   .onHover([this](bool in) { log.push_back(in ? "enter" : "exit"); })
                   .accessibilityLabel("pad");
    View root = vStack({pad, spacer()}, HorizontalAlignment::leading(), 0)
                    .onKey([this](Key key) {
                      log.push_back(key == Key::escape ? "escape" : "other key");
                      return true;
                    });
    hosting = std::make_shared<WindowHosting>(std::make_shared<ViewHost>(root, Size{100, 100}));
  }
  void settle() { ASSERT_TRUE(clock.advance(platform::Duration::zero())); }

  platform::VirtualClock clock;
  std::vector<std::string> log;
  std::shared_ptr<WindowHosting> hosting;
};

TEST_F(WindowHostingTest, PressesHoverAndEscapeReachTheViewsAndALabelledViewIsFoundByItsFrame) {
  const auto frame = hosting->frameOfLabel("pad");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 40);
  EXPECT_FALSE(hosting->frameOfLabel("nothing"));
  const Point inside{frame->midX(), frame->midY()};
  hosting->pointer({.phase = app::PointerPhase::moved, .location = inside});
  hosting->pointer({.phase = app::PointerPhase::down, .location = inside});
  hosting->pointer({.phase = app::PointerPhase::up, .location = inside});
  hosting->pointer({.phase = app::PointerPhase::exited});
  app::InputEvent escape;
  escape.type = platform::events::EventType::keyDown;
  escape.keyCode = 53;
  EXPECT_TRUE(hosting->key(escape));
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "tap", "exit", "escape"}));
  // A right press is no tap.
  log.clear();
  hosting->pointer({.phase = app::PointerPhase::down, .location = inside, .button = platform::events::MouseButton::right});
  hosting->pointer({.phase = app::PointerPhase::up, .location = inside, .button = platform::events::MouseButton::right});
  settle();
  EXPECT_TRUE(log.empty());
}

TEST_F(WindowHostingTest, TheWindowsSizeAndAppearanceAreTheHostsAndItDrawsIntoTheWindowsPixels) {
  hosting->setSize({300, 200});
  hosting->setAppearance(app::Appearance::dark);
  settle();
  EXPECT_EQ(hosting->host().size(), (Size{300, 200}));
  const auto pad = hosting->frameOfLabel("pad");
  ASSERT_TRUE(pad);
  EXPECT_EQ(pad->midX(), 150) << "the content is laid out in the window's size";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 400);
  hosting->draw({cairo_image_surface_get_data(surface), 600, 400, cairo_image_surface_get_stride(surface)}, 2);
  cairo_surface_mark_dirty(surface);
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  const int x = static_cast<int>(pad->midX() * 2);
  const int y = static_cast<int>(pad->midY() * 2);
  EXPECT_EQ(pixels[y * 600 + x], 0xff30d158u) << "the pad, at twice its point size";
  EXPECT_EQ(pixels[y * 600 + x + 50], 0u) << "nothing beside it";
  cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace ui
