#include "apps/desktop/native/framecast/frame_store.h"

#include <gtest/gtest.h>

#include <memory>

namespace framecast {
namespace {

using platform::PixelSurface;

// An encoder that names the surface's first pixel and counts its calls; a surface whose first
// byte is 0 cannot be encoded.
struct CountingEncoder {
  int calls = 0;
  SurfaceEncoder function() {
    return [this](const PixelSurface& surface) -> std::optional<std::string> {
      ++calls;
      if (surface.data()[0] == 0) return std::nullopt;
      return "jpeg" + std::to_string(surface.data()[0]);
    };
  }
};

platform::SurfaceRef surface(std::uint8_t mark) {
  auto s = std::make_shared<PixelSurface>(2, 2);
  s->data()[0] = mark;
  return s;
}

TEST(CaptureFrameStore, OnRequestEncodesOnlyTheNewestFrameWhenAsked) {
  CountingEncoder encoder;
  CaptureFrameStore store(true, encoder.function());
  const auto first = surface(1);
  const auto second = surface(2);
  store.acceptSurface(first);
  store.acceptSurface(second);
  EXPECT_EQ(encoder.calls, 0);
  // Held surfaces are marked in use so the capture system does not draw into them.
  EXPECT_FALSE(first->isInUse());
  EXPECT_TRUE(second->isInUse());
  EXPECT_EQ(store.jpeg(), "jpeg2");
  EXPECT_FALSE(second->isInUse());
  // The same JPEG again until a new frame arrives, without encoding again.
  EXPECT_EQ(store.jpeg(), "jpeg2");
  EXPECT_EQ(encoder.calls, 1);
}

TEST(CaptureFrameStore, OnRequestTakesTheSameSurfaceTwiceSafely) {
  CountingEncoder encoder;
  CaptureFrameStore store(true, encoder.function());
  const auto s = surface(3);
  store.acceptSurface(s);
  store.acceptSurface(s);
  EXPECT_TRUE(s->isInUse());
  EXPECT_EQ(store.jpeg(), "jpeg3");
  EXPECT_FALSE(s->isInUse());
}

TEST(CaptureFrameStore, OnArrivalEncodesEachFrameAndLosesTheOldJpegWhenANewOneFails) {
  CountingEncoder encoder;
  CaptureFrameStore store(false, encoder.function());
  const auto s = surface(4);
  store.acceptSurface(s);
  EXPECT_EQ(encoder.calls, 1);
  EXPECT_FALSE(s->isInUse());
  EXPECT_EQ(store.jpeg(), "jpeg4");
  store.acceptSurface(surface(0));
  EXPECT_FALSE(store.jpeg());
}

TEST(CaptureFrameStore, ClearDropsTheHeldSurfaceAndTheJpeg) {
  CountingEncoder encoder;
  CaptureFrameStore store(true, encoder.function());
  store.acceptSurface(surface(5));
  EXPECT_EQ(store.jpeg(), "jpeg5");
  const auto held = surface(6);
  store.acceptSurface(held);
  store.clear();
  EXPECT_FALSE(held->isInUse());
  EXPECT_FALSE(store.jpeg());
  EXPECT_EQ(encoder.calls, 1);
}

TEST(CaptureFrameStore, LetsGoOfItsSurfaceWhenDestroyed) {
  CountingEncoder encoder;
  const auto s = surface(7);
  {
    CaptureFrameStore store(true, encoder.function());
    store.acceptSurface(s);
    EXPECT_TRUE(s->isInUse());
  }
  EXPECT_FALSE(s->isInUse());
}

}  // namespace
}  // namespace framecast
