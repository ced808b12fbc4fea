#pragma once
// Starts the built program with pipes for its standard streams, as the host does, and reads its
// output lines with a deadline. The child is killed and reaped when the object goes.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace statusdock::testing {

class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::vector<std::string>& extraEnvironment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void write(std::string_view bytes);
  void closeStdin();
  // The next stdout line without its "\n"; none at the deadline or the end of output.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Whether stdout ends within the deadline with nothing more written; anything written in the
  // meantime is returned through `extra`.
  bool outputEnds(std::string* extra, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  std::string readAllErrors(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The exit code; none when the child did not exit normally within the deadline.
  std::optional<int> wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  bool fill(int fd, std::string& buffer, bool& ended, std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string outBuffer_;
  std::string errBuffer_;
  bool outEnded_ = false;
  bool errEnded_ = false;
  bool reaped_ = false;
};

}  // namespace statusdock::testing
