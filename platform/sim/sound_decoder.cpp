// MP3 (and MPEG layer 1 and 2) files through libmpg123: a file must begin as MPEG audio does,
// and its first frame is decoded to know it is sound; the length comes from the encoder's header, or from a scan of the frame
// headers when the file has none. The samples themselves are never decoded past that frame.

#include "platform/sim/sound_decoder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/sim/unique_descriptor.h"

namespace platform::sim {
namespace {

struct HandleCloser {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

// An MPEG audio file begins with an ID3v2 tag or with a frame: a decoder that searched the
// whole start for a frame sync would find one by chance in many files that are not sound.
bool beginsLikeMpegAudio(int fd) {
  unsigned char head[3] = {};
  if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return false;
  if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
  return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

bool libraryReady() {
  // Only needed by old versions of the library; idempotent and thread-safe since 1.27.
  static const bool ready = mpg123_init() == MPG123_OK;
  return ready;
}

}  // namespace

std::optional<DecodedSoundInfo> probeSoundFile(const std::string& path) {
  if (path.empty() || !libraryReady()) return std::nullopt;
  struct stat before {};
  // A folder, a FIFO or a device is refused before it is opened: opening a FIFO for reading
  // would wait for a writer, and a device may never end.
  if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
  UniqueDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.valid()) return std::nullopt;
  // The path may have been replaced in between: what was opened must be a regular file too.
  struct stat opened {};
  if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return std::nullopt;
  if (!beginsLikeMpegAudio(file.get())) return std::nullopt;
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return std::nullopt;

  int error = MPG123_OK;
  Handle handle(mpg123_new(nullptr, &error));
  if (!handle) return std::nullopt;
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  // A damaged file is given up early rather than searched to its end.
  mpg123_param(handle.get(), MPG123_RESYNC_LIMIT, 4096, 0);
  if (mpg123_open_fd(handle.get(), file.get()) != MPG123_OK) return std::nullopt;

  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
    return std::nullopt;
  }
  off_t frameNumber = 0;
  unsigned char* audio = nullptr;
  size_t bytes = 0;
  const int decoded = mpg123_decode_frame(handle.get(), &frameNumber, &audio, &bytes);
  if (decoded != MPG123_OK && decoded != MPG123_NEW_FORMAT) return std::nullopt;

  off_t samples = mpg123_length(handle.get());
  if (samples <= 0) {
    if (mpg123_scan(handle.get()) != MPG123_OK) return std::nullopt;
    samples = mpg123_length(handle.get());
  }
  if (samples <= 0) return std::nullopt;
  DecodedSoundInfo info;
  info.rate = rate;
  info.channels = channels;
  info.duration = std::chrono::nanoseconds(static_cast<long long>(static_cast<double>(samples) * 1e9 / static_cast<double>(rate)));
  return info;
}

}  // namespace platform::sim
