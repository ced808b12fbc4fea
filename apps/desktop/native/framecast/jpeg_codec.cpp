#include "apps/desktop/native/framecast/jpeg_codec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>

namespace framecast {

struct JpegCompressor::Impl {
  tjhandle handle = nullptr;
  unsigned char* buffer = nullptr;  // owned by TurboJPEG's allocator
  unsigned long capacity = 0;
};

JpegCompressor::JpegCompressor() : impl_(std::make_unique<Impl>()) { impl_->handle = tjInitCompress(); }

JpegCompressor::~JpegCompressor() {
  if (impl_->buffer) tjFree(impl_->buffer);
  if (impl_->handle) tjDestroy(impl_->handle);
}

std::optional<std::string> JpegCompressor::compress(const ImageView& image, double quality) {
  if (!impl_->handle || !image.pixels || image.width == 0 || image.height == 0) return std::nullopt;
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  // The largest JPEG these pixels can give, so that TurboJPEG never reallocates mid-frame.
  const unsigned long needed = tjBufSize(width, height, TJSAMP_420);
  if (needed > impl_->capacity) {
    if (impl_->buffer) tjFree(impl_->buffer);
    impl_->buffer = tjAlloc(static_cast<int>(needed));
    impl_->capacity = impl_->buffer ? needed : 0;
    if (!impl_->buffer) return std::nullopt;
  }
  unsigned long size = impl_->capacity;
  const int level = static_cast<int>(std::clamp(std::lround(quality * 100), 1L, 100L));
  if (tjCompress2(impl_->handle, image.pixels, width, static_cast<int>(image.bytesPerRow), height, TJPF_BGRA,
                  &impl_->buffer, &size, TJSAMP_420, level, TJFLAG_NOREALLOC) != 0) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(impl_->buffer), size);
}

}  // namespace framecast
