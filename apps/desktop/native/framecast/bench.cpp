// What framecast adds to the cost of a frame: the encode-and-deliver path (frame store,
// encoder, base64, the JSON line and its write) against TurboJPEG's bare compression of the
// same pixels at the same quality, for a 1512 x 982 and a 3024 x 1964 display. After the runs
// it gives the ratio of the two for each size, minimum and median over the repetitions; close
// to 1 means the program adds little.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "apps/desktop/native/framecast/frame_delivery.h"
#include "apps/desktop/native/framecast/frame_encoder.h"
#include "apps/desktop/native/framecast/jpeg_codec.h"
#include "platform/display_stream.h"
#include "platform/process.h"
#include "platform/runtime_symbols.h"
#include "testkit/bench/ratio_reporter.h"

namespace {

constexpr double kQuality = 0.8;

// One frame of the default desktop at the given size, captured the way framecast captures it.
platform::SurfaceRef captureFrame(std::size_t width, std::size_t height) {
  namespace ds = platform::display_stream;
  const auto* create = platform::lookupSymbolAs<ds::CreateFunction>(ds::kCreateName);
  const auto* start = platform::lookupSymbolAs<ds::StartFunction>(ds::kStartName);
  const auto* frameTime = platform::lookupSymbolAs<std::string>(ds::kMinimumFrameTimeKeyName);
  if (!create || !start || !frameTime) return nullptr;
  std::mutex mutex;
  std::condition_variable arrived;
  platform::SurfaceRef frame;
  auto queue = platform::makeSerialQueue("bench.capture");
  auto stream = (*create)(1, width, height, platform::kPixelFormatBGRA, base::Json{{*frameTime, 1.0 / 60}}, *queue,
                          [&](ds::FrameStatus status, std::uint64_t, platform::SurfaceRef surface, const ds::FrameUpdate*) {
                            if (status != ds::FrameStatus::complete || !surface) return;
                            std::lock_guard lock(mutex);
                            if (frame) return;
                            // A copy: the stream draws into its own surfaces again.
                            frame = std::make_shared<platform::PixelSurface>(surface->width(), surface->height());
                            std::copy_n(surface->data(), surface->bytesPerRow() * surface->height(), frame->data());
                            arrived.notify_all();
                          });
  if (!stream || (*start)(*stream) != 0) return nullptr;
  std::unique_lock lock(mutex);
  arrived.wait_for(lock, std::chrono::seconds(60), [&] { return frame != nullptr; });
  return frame;
}

platform::SurfaceRef frameOf(std::size_t width, std::size_t height) {
  static std::map<std::size_t, platform::SurfaceRef> frames;
  auto& frame = frames[width];
  if (!frame) frame = captureFrame(width, height);
  return frame;
}

void encodeAndDeliver(benchmark::State& state) {
  const auto surface = frameOf(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  if (!surface) {
    state.SkipWithError("no frame was captured");
    return;
  }
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  auto compressor = std::make_shared<framecast::JpegCompressor>();
  const framecast::FrameEncoder encoder({kQuality, 4'000'000, true}, [compressor](const framecast::ImageView& image, double q) {
    return compressor->compress(image, q);
  });
  framecast::CaptureFrameStore store(false, [&](const platform::PixelSurface& s) { return encoder.encode(s); });
  framecast::RequestState requests;
  auto lifetime = framecast::CaptureLifetime::create(std::chrono::seconds(5), [](int) {});
  auto delivery = std::make_shared<framecast::FrameDelivery>(framecast::DeliverySettings{true, 0, 1, sink}, store,
                                                             requests, lifetime, platform::makeSerialQueue("bench"));
  std::size_t bytes = 0;
  for (auto _ : state) {
    store.acceptSurface(surface);
    delivery->markRequested();
    delivery->deliverFrame();
    bytes = store.jpeg()->size();
  }
  state.counters["jpegBytes"] = static_cast<double>(bytes);
  ::close(sink);
}

void bareCompression(benchmark::State& state) {
  const auto surface = frameOf(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  if (!surface) {
    state.SkipWithError("no frame was captured");
    return;
  }
  tjhandle handle = tjInitCompress();
  const int w = static_cast<int>(surface->width());
  const int h = static_cast<int>(surface->height());
  unsigned long capacity = tjBufSize(w, h, TJSAMP_420);
  unsigned char* buffer = tjAlloc(static_cast<int>(capacity));
  unsigned long size = 0;
  for (auto _ : state) {
    size = capacity;
    tjCompress2(handle, surface->data(), w, static_cast<int>(surface->bytesPerRow()), h, TJPF_BGRA, &buffer, &size,
                TJSAMP_420, static_cast<int>(kQuality * 100), TJFLAG_NOREALLOC);
    benchmark::DoNotOptimize(buffer);
  }
  state.counters["jpegBytes"] = static_cast<double>(size);
  tjFree(buffer);
  tjDestroy(handle);
}

BENCHMARK(encodeAndDeliver)->Args({1512, 982})->Args({3024, 1964})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(bareCompression)->Args({1512, 982})->Args({3024, 1964})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::initProcess(argc, argv);
  return testkit::bench::runWithRatios(argc, argv,
                                       {{"encode-and-deliver/bare compression", "encodeAndDeliver", "bareCompression"}});
}
