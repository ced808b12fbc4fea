#pragma once
// The test's end of a program's control channel (SIMDESK_CONTROL_FD): JSON lines out, replies
// and the world's log lines in.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "testkit/stream_reader.h"
#include "testkit/unique_fd.h"

namespace testkit {

using Timeout = std::chrono::milliseconds;
// Waits end on what they wait for; the deadline is only a safety net against a program that
// never answers. It is generous: a sanitizer build of a program, started while the machine's
// cores are shared many times over, can take tens of seconds to get going.
inline constexpr Timeout kDefaultTimeout{60'000};

class ControlChannel {
 public:
  ControlChannel() = default;
  explicit ControlChannel(UniqueFd fd);

  bool open() const { return static_cast<bool>(fd_); }

  // Sends `command` with a fresh "id" and waits for its reply; log lines that arrive meanwhile
  // are collected. Returns the reply ({"reply": id, "ok": ..., ...}). Throws when the channel
  // ends or no reply comes in time.
  base::Json request(base::Json command, Timeout timeout = kDefaultTimeout);
  // As request, and throws unless the reply says "ok": true.
  base::Json requestOk(base::Json command, Timeout timeout = kDefaultTimeout);

  // Waits until the program has consumed its standard input and its main queue is idle.
  void sync(Timeout timeout = kDefaultTimeout);
  // Moves the virtual clock and fires what falls due.
  void advance(double seconds, Timeout timeout = kDefaultTimeout);
  // As advance, where what falls due may end the program: the channel may then end before the
  // reply, and that is no failure (the test tells how the program ended).
  void advanceMayEnd(double seconds, Timeout timeout = kDefaultTimeout);
  // {"cmd":"set","facet":facet, ...fields}; returns the reply.
  base::Json set(std::string_view facet, base::Json fields, Timeout timeout = kDefaultTimeout);
  // The reply's "world" (one facet's entry when `facet` is given, else all of them).
  base::Json dump(std::optional<std::string> facet = std::nullopt, Timeout timeout = kDefaultTimeout);

  // Reads whatever has arrived, without waiting. Programs are never left blocked on a full
  // channel while a test waits on something else.
  void collect() { pump(Timeout(0)); }
  int fd() const { return reader_.fd(); }

  // Log lines received so far, in order ({"log": kind, ...}).
  const std::vector<base::Json>& log() const { return log_; }
  // Reads what has arrived without waiting, then the log lines of that kind.
  std::vector<base::Json> logOf(std::string_view kind);
  // Waits for the next log line of `kind` not yet returned by an earlier wait.
  std::optional<base::Json> waitForLog(std::string_view kind, Timeout timeout = kDefaultTimeout);

 private:
  // Reads what is there and sorts it into replies and log lines; waits at most `timeout`.
  void pump(Timeout timeout);
  void send(const base::Json& command);
  // As request; nothing when the channel ends before the reply. Gives `command` its "id".
  std::optional<base::Json> requestUnlessEnded(base::Json& command, Timeout timeout);

  UniqueFd fd_;
  StreamReader reader_;
  std::vector<base::Json> log_;
  std::vector<base::Json> replies_;
  std::map<std::string, std::size_t, std::less<>> logCursors_;  // per kind: entries already waited for
  std::int64_t nextId_ = 1;
};

}  // namespace testkit
