#include "platform/sim/state_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform::sim {
namespace {

class LockedFile {
 public:
  LockedFile(const std::string& path, int lockKind) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, lockKind) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~LockedFile() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  bool ok() const { return fd_ >= 0; }

  std::string readAll() const {
    std::string text;
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
      const auto n = ::pread(fd_, buffer, sizeof buffer, offset);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      offset += n;
    }
    return text;
  }

  bool replace(const std::string& text) const {
    if (::ftruncate(fd_, 0) != 0) return false;
    std::size_t off = 0;
    while (off < text.size()) {
      const auto n = ::pwrite(fd_, text.data() + off, text.size() - off, static_cast<off_t>(off));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      off += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int fd_ = -1;
};

base::Json parseOrEmpty(const std::string& text) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return base::Json::object();
  auto doc = base::parseJsonObject(text);
  return doc ? *doc : base::Json::object();
}

}  // namespace

base::Json StateFile::read() const {
  LockedFile file(path_, LOCK_SH);
  if (!file.ok()) return base::Json::object();
  return parseOrEmpty(file.readAll());
}

bool StateFile::update(const std::function<bool(base::Json&)>& change) const {
  LockedFile file(path_, LOCK_EX);
  if (!file.ok()) return false;
  base::Json doc = parseOrEmpty(file.readAll());
  if (!change(doc)) return true;
  auto text = base::writeJson(doc, {.sortKeys = true, .escapeSlash = false});
  return text && file.replace(*text + "\n");
}

}  // namespace platform::sim
