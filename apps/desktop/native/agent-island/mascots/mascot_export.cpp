#include "apps/desktop/native/agent-island/mascots/mascot_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cairo.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "apps/desktop/native/agent-island/mascots/mascot_catalog.h"
#include "apps/desktop/native/agent-island/mascots/mascot_view.h"
#include "base/uuid.h"
#include "graphics/gobject_handles.h"
#include "ui/render.h"

namespace notchbar {

namespace fs = std::filesystem;

namespace {

constexpr double kPoints = 64;
constexpr double kScale = 2;

// One write, so that the line is never interleaved with another writer's.
void errorLine(const std::string& text) {
  const std::string line = text + "\n";
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.data(), line.size());
}

std::string describe(const std::error_code& error) {
  return error.message() + " (" + error.category().name() + " error " + std::to_string(error.value()) + ")";
}

std::error_code lastError() { return {errno, std::generic_category()}; }

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A picture on its way into the folder: a file of its own, created afresh beside its final
// name, that goes away again unless it is renamed into place.
class PartialPicture {
 public:
  // Creates the file; none, with the cause in `error`, when it cannot be. A name that exists
  // already (a link planted there included) is never opened: the create fails instead.
  static std::optional<PartialPicture> create(const fs::path& target, std::error_code& error) {
    const fs::path path = target.parent_path() / ("." + target.filename().string() + ".partial-" + base::randomUuidString());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = lastError();
      return std::nullopt;
    }
    return PartialPicture(path, fd);
  }
  PartialPicture(PartialPicture&& other) noexcept
      : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), placed_(std::exchange(other.placed_, true)) {}
  PartialPicture& operator=(PartialPicture&&) = delete;
  PartialPicture(const PartialPicture&) = delete;
  PartialPicture& operator=(const PartialPicture&) = delete;
  ~PartialPicture() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) ::unlink(path_.c_str());
  }

  // Writes every byte through the file's own descriptor, then closes it.
  bool write(std::string_view bytes, std::error_code& error) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? lastError() : std::make_error_code(std::errc::io_error);
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
      error = lastError();
      return false;
    }
    return true;
  }
  // Renames the written file to `target`, replacing what is there (a link is replaced, not
  // followed).
  bool place(const fs::path& target, std::error_code& error) {
    if (::rename(path_.c_str(), target.c_str()) != 0) {
      error = lastError();
      return false;
    }
    placed_ = true;
    return true;
  }

 private:
  PartialPicture(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}

  fs::path path_;
  int fd_ = -1;
  bool placed_ = false;
};

bool writePicture(const fs::path& target, std::string_view png) {
  std::error_code error;
  auto partial = PartialPicture::create(target, error);
  if (!partial || !partial->write(png, error) || !partial->place(target, error)) {
    errorLine("could not write " + target.string() + ": " + describe(error));
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> AgentIslandMascotExport::renderPicture(std::string_view skin,
                                                                  AgentIslandMascotAnimationState state) {
  const ui::View mascot =
      agentIslandMascotView(std::string(skin), state, kPoints).environment(kAgentIslandMascotAnimationsActive, false);
  const ui::RenderTree tree = ui::RenderTree::layout(mascot, {kPoints, kPoints});
  const int side = static_cast<int>(kPoints * kScale);
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    tree.draw(cr.get(), kScale);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  }
  std::string png;
  if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &png) != CAIRO_STATUS_SUCCESS || png.empty()) {
    return std::nullopt;
  }
  return png;
}

bool AgentIslandMascotExport::run(const fs::path& directory, const Renderer& render) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error || !fs::is_directory(directory)) {
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    errorLine("could not create the folder " + directory.string() + ": " + describe(error));
    return false;
  }
  for (std::string_view skin : AgentIslandMascotCatalog::skins) {
    for (const auto& row : rows) {
      const auto png = render(skin, row.state);
      if (!png) {
        errorLine("could not render " + std::string(skin) + " " + std::string(row.suffix));
        return false;
      }
      if (!writePicture(directory / (std::string(skin) + "-" + std::string(row.suffix) + ".png"), *png)) return false;
    }
  }
  return true;
}

}  // namespace notchbar
