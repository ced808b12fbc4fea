#pragma once
// The command line of simhost, the host stand-in.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace testkit::simhost {

// What one of the child's standard streams is connected to.
enum class StreamKind {
  socket,   // a Unix socket pair with simhost, the child's parent, at the other end
  pipe,     // a pipe to simhost
  devnull,  // /dev/null
  foreign,  // a Unix socket pair made by another process, so its peer is not the parent
};

struct Options {
  std::array<StreamKind, 3> streams{StreamKind::socket, StreamKind::socket, StreamKind::socket};
  bool orphan = false;                  // the child's parent is the system's init (parent id 1)
  std::optional<std::string> asUser;    // the child runs as this user
  std::optional<std::string> spawnVia;  // start the program through this executable (a simhost copy)
  // Build a temporary signed host bundle around the program and run it from there.
  bool hostBundle = false;
  bool adhoc = false;
  std::string team = "TAVIK0TEAM";
  std::string bundleIdentifier = "com.qj.tavik";
  std::vector<std::string> passOn;      // stream and parent options, for the host inside the bundle
  std::string program;
  std::vector<std::string> args;
};

// None (with `error` set) for a malformed command line.
std::optional<Options> parseOptions(const std::vector<std::string>& argv, std::string& error);

extern const char* const kUsage;

}  // namespace testkit::simhost
