// The simulated compositor: windows back to front, excluded windows left out, the pointer drawn
// only when the scene has one, and a window drawn on its own.

#include "platform/sim/drawing/compositor.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/cursor.h"

namespace platform::sim {
namespace {

SimWindow window(std::uint32_t number, Rect bounds, std::string content = "simple") {
  SimWindow w;
  w.info.number = number;
  w.info.bounds = bounds;
  w.content = std::move(content);
  return w;
}

std::array<std::uint8_t, 4> pixel(const PixelSurface& s, std::size_t x, std::size_t y) {
  const std::uint8_t* p = s.data() + y * s.bytesPerRow() + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Two overlapping windows on a 200 x 100 point area drawn at half size.
struct Fixture {
  Scene scene;
  Fixture() {
    scene.windows.push_back(window(2, {50, 0, 100, 100}));   // front
    scene.windows.push_back(window(1, {0, 0, 100, 100}));    // behind
  }
};

TEST(Compositor, DrawsWindowsBackToFrontAndLeavesOutExcludedOnes) {
  Fixture f;
  PixelSurface all(100, 50);
  drawArea(f.scene, {0, 0, 200, 100}, {}, all);
  PixelSurface without(100, 50);
  drawArea(f.scene, {0, 0, 200, 100}, {2}, without);
  // Below the title bar, left of the overlap: window 1 in both.
  EXPECT_EQ(pixel(all, 10, 40), pixel(without, 10, 40));
  // In the overlap: window 2 in front, or window 1 when 2 is left out.
  EXPECT_NE(pixel(all, 40, 40), pixel(without, 40, 40));
  EXPECT_EQ(pixel(without, 40, 40), pixel(without, 10, 40));
  // Right of window 1: window 2, or nothing at all.
  EXPECT_EQ(pixel(all, 60, 40), pixel(all, 40, 40));
  EXPECT_EQ(pixel(without, 60, 40)[3], 0);
}

TEST(Compositor, DrawsThePointerOnlyWhenTheSceneHasIt) {
  Fixture f;
  PixelSurface plain(200, 100);
  drawArea(f.scene, {0, 0, 200, 100}, {}, plain);
  const auto arrow = cursor::standardCursor(cursor::StandardCursor::arrow);
  auto object = std::make_shared<cursor::Cursor::Object>();
  object->size = arrow.imageSize();
  object->hotSpot = arrow.hotSpot();
  object->bitmap = arrow.bitmap();
  f.scene.pointer = Point{20, 60};
  f.scene.cursor = object;
  PixelSurface withPointer(200, 100);
  drawArea(f.scene, {0, 0, 200, 100}, {}, withPointer);
  // Just right of and below the hot spot lies the arrow's body.
  EXPECT_NE(pixel(plain, 20, 64), pixel(withPointer, 20, 64));
  EXPECT_EQ(pixel(plain, 150, 90), pixel(withPointer, 150, 90));
}

TEST(Compositor, DrawsAWindowAloneOverTheWholeSurface) {
  PixelSurface out(40, 40);
  drawWindowAlone(window(7, {500, 500, 100, 100}), false, out);
  for (const auto& [x, y] : {std::pair<std::size_t, std::size_t>{0, 0}, {39, 39}, {0, 39}}) {
    EXPECT_EQ(pixel(out, x, y)[3], 255) << x << "," << y;
  }
}

TEST(Compositor, DetailedAndNoisyContentCostMoreThanSimple) {
  // Count colour changes along one row as a stand-in for what an encoder must keep.
  auto changes = [](const std::string& content) {
    Scene scene;
    scene.windows.push_back(window(3, {0, 0, 300, 100}, content));
    PixelSurface out(300, 100);
    drawArea(scene, {0, 0, 300, 100}, {}, out);
    int n = 0;
    for (std::size_t x = 1; x < 300; ++x) n += pixel(out, x, 51) != pixel(out, x - 1, 51) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(changes("simple"), 0);
  EXPECT_GT(changes("detailed"), 20);
  EXPECT_GT(changes("noise"), 250);
}

}  // namespace
}  // namespace platform::sim
