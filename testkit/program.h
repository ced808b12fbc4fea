#pragma once
// Starts a program binary the way its host does: standard input, output and error are Unix
// socket pairs whose other ends this process holds, the simulated desktop is described by a
// scenario file, and a control channel is passed as SIMDESK_CONTROL_FD. The program is killed
// and reaped when the object goes, so a failing test never leaves a child behind.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "base/json.h"
#include "testkit/control_channel.h"
#include "testkit/stream_reader.h"
#include "testkit/temp_dir.h"
#include "testkit/unique_fd.h"

namespace testkit {

// The full path of an executable built by this project.
std::string binaryPath(std::string_view name);

struct LaunchOptions {
  std::string program;                      // path of the executable
  std::vector<std::string> args;            // arguments after the program path
  std::optional<base::Json> scenario;       // written to a file for SIMDESK_SCENARIO
  std::optional<std::string> scenarioFile;  // an existing scenario file (when `scenario` is unset)
  std::optional<std::string> stateFile;     // SIMDESK_STATE; none: nothing persists
  bool controlChannel = true;               // pass SIMDESK_CONTROL_FD
  std::vector<std::pair<std::string, std::string>> environment;  // added to (or replacing) the inherited ones
};

struct ExitStatus {
  int code = -1;   // exit code when the program exited
  int signal = 0;  // signal number when a signal ended it
  static ExitStatus exited(int code) { return {code, 0}; }
  static ExitStatus killedBy(int signal) { return {-1, signal}; }
  bool operator==(const ExitStatus&) const = default;
  std::string describe() const;
};
void PrintTo(const ExitStatus& status, std::ostream* out);

class Program {
 public:
  // Throws std::runtime_error when the program cannot be started.
  static Program start(LaunchOptions options);

  Program(Program&&) noexcept;
  Program& operator=(Program&&) noexcept;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  pid_t pid() const { return pid_; }

  // Standard input. Writing never deadlocks against a program that writes while it reads:
  // its output is collected while the input waits.
  void write(std::string_view bytes);
  void writeLine(std::string_view line) { write(std::string(line) + "\n"); }
  void closeStdin();

  // Standard output: the next line without its "\n"; none when the deadline passes or the
  // output ends first.
  std::optional<std::string> readLine(Timeout timeout = kDefaultTimeout);
  // The next line parsed as JSON; none also when the line is not JSON.
  std::optional<base::Json> readJsonLine(Timeout timeout = kDefaultTimeout);
  // Everything the program writes until its standard output ends (or the deadline passes).
  std::string readAllOutput(Timeout timeout = kDefaultTimeout);
  // Everything on standard error until it ends (or the deadline passes).
  std::string readAllErrors(Timeout timeout = kDefaultTimeout);
  // Whether standard output has ended within the deadline with nothing more written.
  bool outputEnds(Timeout timeout = kDefaultTimeout);

  // Waits for the program to end; none when the deadline passes.
  std::optional<ExitStatus> wait(Timeout timeout = kDefaultTimeout);
  void kill(int signal);

  ControlChannel& control() { return control_; }

 private:
  Program() = default;
  // Reads all streams once, waiting at most `timeout` for something to arrive.
  void pump(Timeout timeout, bool wantWritable = false);
  void stop();

  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  UniqueFd stdin_;
  UniqueFd stdout_;
  UniqueFd stderr_;
  StreamReader out_;
  StreamReader err_;
  ControlChannel control_;
  std::optional<TempDir> files_;  // the scenario written for this run
};

// Output and status of a program that runs to its end.
struct RunResult {
  std::string output;
  std::string errors;
  std::optional<ExitStatus> status;  // none when it did not end in time (it is then killed)
  std::vector<base::Json> log;       // the world's log, when the program had a control channel

  // The log lines of that kind, in order.
  std::vector<base::Json> logOf(std::string_view kind) const;
};
// Starts the program, writes `input` to its standard input, closes it, and collects everything.
RunResult runToEnd(LaunchOptions options, std::string_view input = {}, Timeout timeout = kDefaultTimeout);

}  // namespace testkit
