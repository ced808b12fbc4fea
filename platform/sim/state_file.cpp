#include "platform/sim/state_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sim/descriptor_io.h"
#include "platform/sim/regular_file.h"
#include "platform/sim/unique_descriptor.h"

namespace platform::sim {
namespace {

using Status = StateFile::Status;

// The state file, open and locked. The lock is on the file itself; since a write renames a new
// file over it, a process that waited for the lock checks that the path still names the file
// it locked, and opens it again when it does not.
class LockedFile {
 public:
  LockedFile(const std::string& path, int lockKind) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      // No link is followed: a link at the path would have the state written over its target.
      RegularFile file = openRegularFile(path, O_RDWR | O_CREAT);
      if (file.refused) refuse(path, "is not a regular file");
      if (!file.fd.valid()) return;
      UniqueDescriptor fd = std::move(file.fd);
      const struct stat& opened = file.info;
      while (::flock(fd.get(), lockKind) != 0) {
        if (errno != EINTR) return;
      }
      struct stat named {};
      if (::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        fd_ = std::move(fd);
        return;
      }
      // Replaced (or removed) while this process waited: lock what the path names now.
    }
  }

  bool ok() const { return fd_.valid(); }
  bool refused() const { return !problem_.empty(); }
  const std::string& problem() const { return problem_; }

  // Whole: the sections hold what programs put there (a copied image on the pasteboard), so no
  // size is refused.
  bool readAll(std::string& text) const {
    auto read = readBounded(fd_.get(), kNoSizeBound);
    if (read) text = std::move(*read);
    return read.has_value();
  }

 private:
  void refuse(const std::string& path, const char* why) { problem_ = "the state file " + path + " " + why; }

  UniqueDescriptor fd_;
  std::string problem_;
};

// Written beside the file, then renamed over it. Only the holder of the lock writes the
// temporary file, so one name serves; what a killed writer left there is removed first, and a
// link planted in its place is removed, not followed.
bool replaceWhole(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".new";
  ::unlink(temporary.c_str());
  UniqueDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!out.valid()) return false;
  if (!writeWhole(out.get(), text) || ::fsync(out.get()) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

StateFile::Reading readLocked(const LockedFile& file, const std::string& path) {
  StateFile::Reading reading;
  if (file.refused()) {
    reading.status = Status::refused;
    reading.problem = file.problem();
    return reading;
  }
  std::string text;
  if (!file.ok() || !file.readAll(text)) {
    reading.status = Status::unavailable;
    return reading;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return reading;
  // A file that does not parse is kept for someone to look at: reading it as {} and writing
  // that back would lose every section in it.
  auto doc = base::parseJsonObject(text);
  if (!doc) {
    reading.status = Status::refused;
    reading.problem = "the state file " + path + " is not a JSON object";
    return reading;
  }
  reading.document = std::move(*doc);
  return reading;
}

}  // namespace

std::optional<StateFile::Stamp> StateFile::stamp() const {
  struct stat named {};
  if (::lstat(path_.c_str(), &named) != 0) return std::nullopt;
  return Stamp{static_cast<unsigned long long>(named.st_dev), static_cast<unsigned long long>(named.st_ino),
               static_cast<long long>(named.st_size), static_cast<long long>(named.st_mtim.tv_sec),
               static_cast<long long>(named.st_mtim.tv_nsec)};
}

StateFile::Reading StateFile::read() const {
  LockedFile file(path_, LOCK_SH);
  return readLocked(file, path_);
}

StateFile::Reading StateFile::update(const std::function<bool(base::Json&)>& change) const {
  LockedFile file(path_, LOCK_EX);
  Reading reading = readLocked(file, path_);
  if (reading.status != Status::ok) return reading;
  if (!change(reading.document)) return reading;
  auto text = base::writeJson(reading.document, {.sortKeys = true, .escapeSlash = false});
  if (!text || !replaceWhole(path_, *text + "\n")) reading.status = Status::unavailable;
  return reading;
}

}  // namespace platform::sim
