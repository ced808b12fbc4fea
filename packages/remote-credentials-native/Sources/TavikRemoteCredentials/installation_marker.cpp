#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_marker.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/text.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_marker_publish.h"

namespace credentials {
namespace marker_detail {
namespace {

namespace fs = std::filesystem;

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  ~FileDescriptor() { reset(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The file this call created exclusively; closed and removed on every way out (after a
// successful move the removal finds nothing).
class TemporaryFile {
 public:
  TemporaryFile(fs::path path, FileDescriptor descriptor)
      : path_(std::move(path)), descriptor_(std::move(descriptor)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    descriptor_.reset();
    ::unlink(path_.c_str());
  }
  const fs::path& path() const { return path_; }
  int fd() const { return descriptor_.get(); }

 private:
  fs::path path_;
  FileDescriptor descriptor_;
};

// mkdir -p, each new directory 0700 whatever the umask; existing ones are left as they are.
bool createDirectories(const fs::path& directory) {
  fs::path prefix;
  for (const auto& part : directory) {
    prefix /= part;
    if (part.empty() || part == "/") continue;
    if (::mkdir(prefix.c_str(), 0700) == 0) {
      if (::chmod(prefix.c_str(), 0700) != 0) return false;
      continue;
    }
    if (errno != EEXIST) return false;
    struct stat info {};
    if (::stat(prefix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  }
  return true;
}

// The freedesktop attribute that backup tools honour. A file system that keeps no user
// attributes has nothing to mark, which is not a failure.
bool excludeFromBackups(const fs::path& directory) {
  static constexpr char kValue[] = "false";
  if (::setxattr(directory.c_str(), "user.xdg.robots.backup", kValue, sizeof kValue - 1, 0) == 0) return true;
  return errno == ENOTSUP || errno == EOPNOTSUPP;
}

bool isLinkUnsupported(int error) {
  return error == EPERM || error == EACCES || error == EXDEV || error == ENOTSUP || error == EOPNOTSUPP ||
         error == ENOSYS;
}

Result<base::Uuid> readExistingMarker(const fs::path& path) {
  // O_NONBLOCK keeps a FIFO planted in the marker's place from hanging the open; the file
  // type check below refuses it.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return CredentialError::unavailable;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid() ||
      info.st_size != static_cast<off_t>(kInstallationMarkerSize)) {
    return CredentialError::unavailable;
  }
  char buffer[kInstallationMarkerSize + 1];
  const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
  if (count != static_cast<ssize_t>(kInstallationMarkerSize)) return CredentialError::unavailable;
  const std::string_view text(buffer, kInstallationMarkerSize);
  if (!base::isValidUtf8(text)) return CredentialError::unavailable;
  const auto uuid = base::Uuid::parse(text);
  if (!uuid || lowercaseUuidText(*uuid) != text) return CredentialError::unavailable;
  return *uuid;
}

}  // namespace

Result<bool> publishExclusiveMarker(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  return CredentialError::unavailable;
}

Result<base::Uuid> loadOrCreate(const fs::path& directory, LinkFunction link) {
  if (directory.empty() || !createDirectories(directory) || !excludeFromBackups(directory)) {
    return CredentialError::unavailable;
  }
  const fs::path finalPath = directory / kInstallationMarkerName;
  const fs::path temporaryPath =
      directory / (std::string(kInstallationMarkerTemporaryPrefix) + base::randomUuidString());
  FileDescriptor created(::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  // When the exclusive create fails, whatever sits at that path is not ours to remove.
  if (!created.valid()) return CredentialError::unavailable;
  TemporaryFile temporary(temporaryPath, std::move(created));

  const base::Uuid candidate = base::Uuid::random();
  const std::string text = lowercaseUuidText(candidate);
  if (::write(temporary.fd(), text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
      ::fsync(temporary.fd()) != 0) {
    return CredentialError::unavailable;
  }

  if (link(temporary.path().c_str(), finalPath.c_str()) == 0) return candidate;
  const int linkError = errno;
  if (linkError != EEXIST) {
    if (!isLinkUnsupported(linkError)) return CredentialError::unavailable;
    auto moved = publishExclusiveMarker(temporary.path(), finalPath);
    if (!moved) return moved.error();
    if (*moved) return candidate;
  }
  return readExistingMarker(finalPath);
}

}  // namespace marker_detail

Result<base::Uuid> loadOrCreateInstallationMarker(const std::filesystem::path& directory) {
  return marker_detail::loadOrCreate(directory, ::link);
}

}  // namespace credentials
