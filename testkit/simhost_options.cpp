#include "testkit/simhost_options.h"

namespace testkit::simhost {

const char* const kUsage =
    "usage: simhost [options] <program> [args...]\n"
    "Starts <program> the way the host application does: its standard input, output and error\n"
    "are Unix socket pairs to simhost, which relays its own standard streams to and from them,\n"
    "passes the environment (SIMDESK_SCENARIO, SIMDESK_STATE, SIMDESK_CONTROL_FD) through, and\n"
    "exits with the program's status (128 + signal when a signal ended it).\n"
    "\n"
    "  --host-bundle         copy simhost and <program> into a temporary signed host bundle\n"
    "                        (Tavik.app), with the resource bundles (*.bundle) that lie beside\n"
    "                        <program>, and start <program> from its host executable\n"
    "  --adhoc               with --host-bundle: sign both ad hoc (default: signed by a team)\n"
    "  --team <id>           with --host-bundle: the team identifier (default TAVIK0TEAM)\n"
    "  --bundle-id <id>      with --host-bundle: the bundle identifier (default com.qj.tavik)\n"
    "  --pipe <stream>       make <stream> a pipe (stdin, stdout, stderr or all)\n"
    "  --devnull <stream>    connect <stream> to /dev/null\n"
    "  --foreign-peer <stream>  make <stream> a socket whose peer is another process\n"
    "  --orphan              start the program orphaned, so that its parent id is 1\n"
    "  --as-user <name>      run the program as another user\n"
    "  --spawn-via <exe>     start the program through <exe>, another copy of simhost\n";

namespace {

bool setStreams(Options& options, const std::string& which, StreamKind kind, std::string& error) {
  if (which == "stdin") options.streams[0] = kind;
  else if (which == "stdout") options.streams[1] = kind;
  else if (which == "stderr") options.streams[2] = kind;
  else if (which == "all") options.streams = {kind, kind, kind};
  else {
    error = "unknown stream: " + which;
    return false;
  }
  return true;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& argv, std::string& error) {
  Options options;
  std::size_t i = 1;
  auto value = [&](const std::string& name) -> std::optional<std::string> {
    if (i + 1 >= argv.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    return argv[++i];
  };
  for (; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (!a.starts_with("--")) break;
    std::optional<std::string> v;
    if (a == "--host-bundle") {
      options.hostBundle = true;
    } else if (a == "--adhoc") {
      options.adhoc = true;
    } else if (a == "--team" || a == "--bundle-id") {
      if (!(v = value(a))) return std::nullopt;
      (a == "--team" ? options.team : options.bundleIdentifier) = *v;
    } else if (a == "--pipe" || a == "--devnull" || a == "--foreign-peer") {
      if (!(v = value(a))) return std::nullopt;
      const StreamKind kind = a == "--pipe" ? StreamKind::pipe : a == "--devnull" ? StreamKind::devnull : StreamKind::foreign;
      if (!setStreams(options, *v, kind, error)) return std::nullopt;
      options.passOn.insert(options.passOn.end(), {a, *v});
    } else if (a == "--orphan") {
      options.orphan = true;
      options.passOn.push_back(a);
    } else if (a == "--as-user" || a == "--spawn-via") {
      if (!(v = value(a))) return std::nullopt;
      (a == "--as-user" ? options.asUser : options.spawnVia) = *v;
      options.passOn.insert(options.passOn.end(), {a, *v});
    } else {
      error = "unknown option: " + a;
      return std::nullopt;
    }
  }
  if (i >= argv.size()) {
    error = "no program given";
    return std::nullopt;
  }
  options.program = argv[i];
  options.args.assign(argv.begin() + static_cast<std::ptrdiff_t>(i) + 1, argv.end());
  return options;
}

}  // namespace testkit::simhost
