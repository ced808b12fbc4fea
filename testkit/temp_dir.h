#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Readable and enterable by every user, so that a program started as another
// user can still reach the files a test puts there.

#include <string>

namespace testkit {

class TempDir {
 public:
  // Throws when the folder cannot be made.
  explicit TempDir(const std::string& prefix = "testkit");
  TempDir(TempDir&& other) noexcept;
  TempDir& operator=(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::string& path() const { return path_; }
  // `path()/relative`, without touching the file system.
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }
  // Writes `bytes` to `path()/relative`, making the folders on the way; returns the full path.
  std::string write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path_;
};

}  // namespace testkit
