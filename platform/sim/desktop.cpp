#include "platform/sim/desktop.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <unordered_map>

#include <charconv>
#include "platform/sim/control_channel.h"
#include "platform/sim/kept_records.h"
#include "platform/sim/scheduler.h"
#include "platform/sim/state_file.h"

namespace platform::sim {
namespace {

struct Registration {
  std::type_index type;
  FacetFactory factory;
};

std::vector<Registration>& registry() {
  static std::vector<Registration>* list = new std::vector<Registration>();
  return *list;
}

[[noreturn]] void failStart(std::string why) {
  // The scenario and the state file are the test's own input: a broken one must stop the run
  // loudly, in one line, rather than run a world that only half holds what it says.
  std::replace(why.begin(), why.end(), '\n', ' ');
  std::fprintf(stderr, "simulated desktop: %s\n", why.c_str());
  // Ended at once: this may run on any thread, with the world lock held, while others still
  // use the desktop, so no exit handler or destructor may run after it.
  std::fflush(stderr);
  std::_Exit(70);
}

std::optional<std::string> loadSection(Facet& facet, const base::Json& section) {
  if (!section.is_object()) return "expected an object";
  try {
    return facet.load(section);
  } catch (const std::exception& e) {
    return e.what();  // a facet that let a malformed value throw still stops the run in one line
  }
}

base::Json readScenario() {
  const char* path = std::getenv("SIMDESK_SCENARIO");
  if (path == nullptr || *path == '\0') return base::Json::object();
  std::ifstream in(path, std::ios::binary);
  if (!in) failStart(std::string("cannot read the scenario ") + path);
  std::stringstream text;
  text << in.rdbuf();
  auto doc = base::parseJsonObject(text.str());
  if (!doc) failStart(std::string("the scenario is not a JSON object: ") + path);
  return *doc;
}

// The process that opened the control channel.
pid_t channelOwner = 0;

// Unread bytes waiting on standard input (0 for anything that cannot tell).
int unreadStdinBytes() {
  int pending = 0;
  if (::ioctl(0, FIONREAD, &pending) != 0) return 0;
  return pending;
}

}  // namespace

bool registerFacet(std::type_index type, FacetFactory factory) {
  registry().push_back(Registration{type, std::move(factory)});
  return true;
}

struct Desktop::Impl {
  std::vector<std::unique_ptr<Facet>> facets;
  std::map<std::type_index, Facet*> byType;
  // The same, keyed by where the type's name lies: a type has one name wherever the program
  // asks for it, so most lookups end here without comparing names. Read-only after start.
  std::unordered_map<const char*, Facet*> byTypeName;
  std::map<std::string, Facet*, std::less<>> byName;
  std::map<std::string, Facet*, std::less<>> byCommand;  // who owns each command besides `set`
  mutable std::mutex logMutex;
  std::deque<base::Json> log;  // the last kKeptLogEntries, while readable
  // Who can read the log: the control channel until its end closes, this process's own code
  // once it has read it. Guarded by logMutex.
  bool channelOpen = false;
  bool readInProcess = false;
  // While a transaction holds the state file: the thread that runs it and the log entries it
  // made, sent once the file is written. Guarded by logMutex.
  std::thread::id logHolder;
  std::vector<base::Json> heldLog;
  std::unique_ptr<StateFile> state;
  // The state file's document while a transaction holds its lock (world lock held), and
  // whether a section of it changed. Transactions started within one join it.
  base::Json* openDocument = nullptr;
  bool documentChanged = false;
  // The version of the state file each facet's section was last refreshed from: an unchanged
  // file is not read again.
  std::unordered_map<const Facet*, StateFile::Stamp> refreshedFrom;
  std::unique_ptr<ControlChannel> channel;
};

namespace {

// Takes the facet's section from `document` when it differs from what this process last saw
// of it: another process changed it since.
void takeLatest(Facet& facet, base::Json& seen, const base::Json& document) {
  const auto it = document.find(std::string(facet.name()));
  if (it == document.end() || *it == seen) return;
  facet.restore(*it);
  seen = *it;
}

}  // namespace

Desktop& Desktop::instance() {
  // Created once and never destroyed: threads of the process may use it until exit.
  static Desktop* desktop = [] {
    auto* created = new Desktop();
    created->start();
    return created;
  }();
  return *desktop;
}

Desktop::Desktop() : impl_(std::make_unique<Impl>()) {}
Desktop::~Desktop() = default;

void Desktop::start() {
  scenario_ = readScenario();
  for (const auto& reg : registry()) {
    auto facet = reg.factory();
    facet->desktop_ = this;
    impl_->byName.emplace(std::string(facet->name()), facet.get());
    impl_->byType.emplace(reg.type, facet.get());
    impl_->byTypeName.emplace(reg.type.name(), facet.get());
    impl_->facets.push_back(std::move(facet));
  }
  routeCommands();
  {
    auto guard = lock();
    for (auto& facet : impl_->facets) {
      const std::string name(facet->name());
      if (!scenario_.contains(name)) scenario_[name] = facet->defaultScenario();
    }
    for (auto& facet : impl_->facets) {
      const std::string name(facet->name());
      if (auto error = loadSection(*facet, scenario_[name])) failStart(name + " scenario: " + *error);
    }
  }
  if (const char* path = std::getenv("SIMDESK_STATE"); path != nullptr && *path != '\0') {
    impl_->state = std::make_unique<StateFile>(path);
    refresh(nullptr);
  }
  {
    auto guard = lock();
    for (auto& facet : impl_->facets) facet->started();
  }
  if (const char* fdText = std::getenv("SIMDESK_CONTROL_FD"); fdText != nullptr && *fdText != '\0') {
    const std::string_view text(fdText);
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    if (error != std::errc() || end != text.data() + text.size() || fd < 0) {
      failStart("SIMDESK_CONTROL_FD is not a descriptor number");
    }
    {
      std::lock_guard logGuard(impl_->logMutex);
      impl_->channelOpen = true;
    }
    impl_->channel = std::make_unique<ControlChannel>(
        fd, [this](const base::Json& r) { return serve(r); }, [this] { channelEnded(); });
    // Exit runs this before destroying what was made before it; the requests still arriving
    // then are left unanswered rather than served by what the process is tearing down. A
    // forked child that exits shares the socket, and leaves its parent's channel alone.
    channelOwner = ::getpid();
    std::atexit([] {
      if (::getpid() == channelOwner) Desktop::instance().impl_->channel->stopServing();
    });
  }
}

// Each command has one owner, whatever order the facets registered in.
void Desktop::routeCommands() {
  for (auto& facet : impl_->facets) {
    const std::string name(facet->name());
    for (auto& cmd : facet->commands()) {
      if (cmd == "sync" || cmd == "advance" || cmd == "dump" || cmd == "set") {
        failStart("facet " + name + " claims the control command \"" + cmd + "\", which the desktop answers itself");
      }
      const auto [owner, fresh] = impl_->byCommand.emplace(cmd, facet.get());
      if (!fresh) {
        failStart("facets " + std::string(owner->second->name()) + " and " + name + " both claim the control command \"" +
                  cmd + "\"");
      }
    }
  }
}

base::Json Facet::set(const base::Json& /*request*/) { return {{"error", "the facet does not take \"set\""}}; }

base::Json Facet::command(std::string_view cmd, const base::Json& /*request*/) {
  return {{"error", "the facet does not take \"" + std::string(cmd) + "\""}};
}

Facet& Desktop::facetByType(std::type_index type) {
  // Every platform call reaches one or more facets: comparing names would cost a good part of
  // a quick call such as an accessibility read.
  if (const auto found = impl_->byTypeName.find(type.name()); found != impl_->byTypeName.end()) return *found->second;
  auto it = impl_->byType.find(type);
  if (it == impl_->byType.end()) failStart(std::string("facet not registered: ") + type.name());
  return *it->second;
}

Facet* Desktop::facetByName(std::string_view name) {
  auto it = impl_->byName.find(name);
  return it == impl_->byName.end() ? nullptr : it->second;
}

void Desktop::log(std::string_view kind, base::Json details) {
  if (!details.is_object()) details = base::Json{{"value", std::move(details)}};
  details["log"] = std::string(kind);
  {
    std::lock_guard guard(impl_->logMutex);
    // A change is told only once it is durable: a test that hears of it may at once start a
    // process that reads the state file.
    if (impl_->logHolder == std::this_thread::get_id()) {
      impl_->heldLog.push_back(std::move(details));
      return;
    }
    if (impl_->channelOpen || impl_->readInProcess) keepLatest(impl_->log, details, kKeptLogEntries);
  }
  if (impl_->channel) impl_->channel->send(details);
}

std::vector<base::Json> Desktop::logEntries() {
  readerInProcess();
  std::lock_guard guard(impl_->logMutex);
  return {impl_->log.begin(), impl_->log.end()};
}

bool Desktop::readable() const {
  std::lock_guard guard(impl_->logMutex);
  return impl_->channelOpen || impl_->readInProcess;
}

void Desktop::readerInProcess() {
  std::lock_guard guard(impl_->logMutex);
  impl_->readInProcess = true;
}

void Desktop::channelEnded() {
  std::lock_guard guard(impl_->logMutex);
  impl_->channelOpen = false;
  if (!impl_->readInProcess) impl_->log.clear();
}

std::optional<std::string> Desktop::stateFilePath() const {
  if (!impl_->state) return std::nullopt;
  return impl_->state->path();
}

bool Facet::transact(const std::function<bool()>& change) { return desktop().transact(*this, change); }

void Facet::refresh() { desktop().refresh(this); }

bool Desktop::transact(Facet& facet, const std::function<bool()>& change) {
  auto guard = lock();
  if (!impl_->state) return change();
  // The section as it is in the file, changed, and written back if it differs.
  auto changeSection = [&] {
    takeLatest(facet, facet.seenSection_, *impl_->openDocument);
    if (!change()) return false;
    base::Json section = facet.save();
    if (!section.is_null() && section != facet.seenSection_) {
      (*impl_->openDocument)[std::string(facet.name())] = section;
      facet.seenSection_ = std::move(section);
      impl_->documentChanged = true;
    }
    return true;
  };
  if (impl_->openDocument != nullptr) return changeSection();

  {
    std::lock_guard logGuard(impl_->logMutex);
    impl_->logHolder = std::this_thread::get_id();
  }
  bool ran = false;
  bool changed = false;
  const auto outcome = impl_->state->update([&](base::Json& document) {
    ran = true;
    impl_->openDocument = &document;
    impl_->documentChanged = false;
    changed = changeSection();
    impl_->openDocument = nullptr;
    return impl_->documentChanged;
  });
  if (outcome.status == StateFile::Status::refused) failStart(outcome.problem);
  // A state file that cannot be opened keeps the change in this process only.
  if (!ran) changed = change();

  std::vector<base::Json> held;
  {
    std::lock_guard logGuard(impl_->logMutex);
    impl_->logHolder = std::thread::id();
    held.swap(impl_->heldLog);
    if (impl_->channelOpen || impl_->readInProcess) {
      for (const auto& entry : held) keepLatest(impl_->log, entry, kKeptLogEntries);
    }
  }
  if (impl_->channel) {
    for (const auto& entry : held) impl_->channel->send(entry);
  }
  return changed;
}

// Every facet's section when `only` is null.
void Desktop::refresh(Facet* only) {
  auto guard = lock();
  if (!impl_->state) return;
  // Within a transaction the file is locked by this process already: its document is the latest.
  base::Json document;
  std::optional<StateFile::Stamp> stamp;
  if (impl_->openDocument != nullptr) {
    document = *impl_->openDocument;
  } else {
    // Taken before the read: a file replaced in between is read again next time.
    stamp = impl_->state->stamp();
    const bool unchanged = stamp && std::all_of(impl_->facets.begin(), impl_->facets.end(), [&](const auto& facet) {
      if (only != nullptr && only != facet.get()) return true;
      const auto seen = impl_->refreshedFrom.find(facet.get());
      return seen != impl_->refreshedFrom.end() && seen->second == *stamp;
    });
    if (unchanged) return;
    auto reading = impl_->state->read();
    if (reading.status == StateFile::Status::refused) failStart(reading.problem);
    document = std::move(reading.document);
  }
  for (auto& facet : impl_->facets) {
    if (only != nullptr && only != facet.get()) continue;
    takeLatest(*facet, facet->seenSection_, document);
    if (stamp) {
      impl_->refreshedFrom[facet.get()] = *stamp;
    } else {
      impl_->refreshedFrom.erase(facet.get());
    }
  }
}

base::Json Desktop::control(const base::Json& request) {
  readerInProcess();
  return serve(request);
}

base::Json Desktop::serve(const base::Json& request) {
  auto fail = [](std::string why) { return base::Json{{"ok", false}, {"error", std::move(why)}}; };
  const auto cmd = request.contains("cmd") ? base::jsonString(request["cmd"]) : std::nullopt;
  if (!cmd) return fail("missing \"cmd\"");
  auto& scheduler = Scheduler::instance();
  const auto settleLimit = std::chrono::milliseconds(10000);

  if (*cmd == "sync") {
    const auto giveUp = std::chrono::steady_clock::now() + settleLimit;
    while (unreadStdinBytes() > 0) {
      if (std::chrono::steady_clock::now() > giveUp) return fail("standard input was not consumed");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!scheduler.waitIdle(settleLimit)) return fail("the process did not become idle");
    return {{"ok", true}};
  }
  if (*cmd == "advance") {
    const auto secondsValue = request.contains("seconds") ? base::jsonNumber(request["seconds"]) : std::nullopt;
    if (!secondsValue || *secondsValue < 0) return fail("\"seconds\" must be a number >= 0");
    if (!scheduler.isVirtual()) return fail("the clock is not virtual");
    const auto whenWaiting = request.contains("whenWaiting") ? base::jsonBool(request["whenWaiting"]) : std::nullopt;
    if (whenWaiting.value_or(false) && !scheduler.waitForClockWaiter(settleLimit)) {
      return fail("nothing waits on the clock");
    }
    const bool settled = scheduler.advance(platform::seconds(*secondsValue), settleLimit);
    return {{"ok", true}, {"settled", settled}};
  }
  if (*cmd == "dump") {
    base::Json world = base::Json::object();
    const auto only = request.contains("facet") ? base::jsonString(request["facet"]) : std::nullopt;
    auto dumpEach = [&](bool underLock) {
      for (auto& facet : impl_->facets) {
        if ((only && *only != facet->name()) || facet->dumpTakesWorldLock() != underLock) continue;
        base::Json d = facet->dump();
        if (!d.is_null()) world[std::string(facet->name())] = std::move(d);
      }
    };
    {
      auto guard = lock();
      refresh(nullptr);
      dumpEach(true);
    }
    dumpEach(false);
    base::Json log = base::Json::array();
    {
      std::lock_guard logGuard(impl_->logMutex);
      for (const auto& entry : impl_->log) log.push_back(entry);
    }
    return {{"ok", true}, {"world", std::move(world)}, {"log", std::move(log)}};
  }

  // Everything else belongs to a facet: `set` to the one it names, any other command to its
  // owner.
  Facet* named = nullptr;
  if (request.contains("facet")) {
    const auto name = base::jsonString(request["facet"]);
    named = name ? facetByName(*name) : nullptr;
    if (!named) return fail("no such facet");
  }
  base::Json answer;
  {
    auto guard = lock();
    if (*cmd == "set") {
      if (!named) return fail("\"set\" must name its facet in \"facet\"");
      answer = named->set(request);
    } else {
      const auto owner = impl_->byCommand.find(*cmd);
      if (owner == impl_->byCommand.end()) return fail("unknown command \"" + *cmd + "\"");
      if (named && named != owner->second) return fail("the facet does not take \"" + *cmd + "\"");
      if (!owner->second->commandTakesWorldLock(*cmd)) guard.unlock();
      answer = owner->second->command(*cmd, request);
    }
  }
  if (!answer.is_object()) answer = base::Json{{"value", std::move(answer)}};
  answer["ok"] = !answer.contains("error");
  return answer;
}

}  // namespace platform::sim
