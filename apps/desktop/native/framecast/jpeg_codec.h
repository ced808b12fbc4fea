#pragma once
// JPEG compression of BGRA pixels through TurboJPEG. One compressor per process keeps its
// handle and output buffer, so frames after the first allocate nothing but their result.

#include <memory>
#include <optional>
#include <string>

#include "apps/desktop/native/framecast/image.h"

namespace framecast {

class JpegCompressor {
 public:
  JpegCompressor();
  ~JpegCompressor();
  JpegCompressor(const JpegCompressor&) = delete;
  JpegCompressor& operator=(const JpegCompressor&) = delete;

  // `quality` in 0 ... 1; none when the pixels cannot be compressed.
  std::optional<std::string> compress(const ImageView& image, double quality);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace framecast
