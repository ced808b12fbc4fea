#pragma once
// The simulated desktop: the one implementation of the platform APIs on this machine.
//
// The world is split into facets (session, code signing, accessibility, pasteboard, screens,
// keychain, ...). Each facet owns one section of the scenario file, one section of the durable
// state file, one section of `dump`, and may answer control commands of its own. Facets
// register themselves with SIMDESK_FACET; the desktop creates every registered facet on first
// use, so adding a facet never reshapes the others.
//
// Program code never includes this header: it is for the platform's own implementation files
// and for facets.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "base/json.h"

namespace platform::sim {

class Desktop;

class Facet {
 public:
  virtual ~Facet() = default;
  // Key of the facet's scenario section, state section and dump entry.
  virtual std::string_view name() const = 0;
  // The section of the built-in default desktop, used when the scenario has no such section.
  virtual base::Json defaultScenario() const { return base::Json::object(); }
  // Called once with the scenario section (or defaultScenario()), always a JSON object.
  // Returns what is wrong with a section the facet refuses, beginning with the field ("delay:
  // expected seconds >= 0"); the desktop then stops the process (status 70, one line on
  // standard error), since the scenario is the test's own input and a half-read world would
  // only hide the mistake.
  virtual std::optional<std::string> load(const base::Json& section) = 0;
  // Durable state: restore() takes the facet's section as the state file holds it, over what
  // the facet has; save() returns the section to write (null: nothing to keep yet). Called
  // with the world lock held, at start and within transact() and refresh().
  virtual void restore(const base::Json& /*saved*/) {}
  virtual base::Json save() const { return nullptr; }
  // Called once, after every facet has loaded its section and restored its state: for a facet
  // that places things in another facet's world (a played application's windows).
  virtual void started() {}
  // What `dump` shows of this facet (null: nothing).
  virtual base::Json dump() const { return nullptr; }
  // A facet whose dump waits on program code (what a window's content shows, read on the main
  // queue where the content lives) is dumped without the world lock, and takes it itself.
  virtual bool dumpTakesWorldLock() const { return true; }
  // Control requests, answered with the reply's fields ({"error": text} refuses); the world
  // lock is held. set() takes a `set` that names this facet; a facet without one keeps the
  // refusal. commands() are the commands the facet owns besides `set` (such as `inject`):
  // each belongs to one facet only, so the desktop refuses to start when two claim one, and
  // a request for it comes to command() whether it names the facet or not.
  virtual base::Json set(const base::Json& request);
  virtual std::vector<std::string> commands() const { return {}; }
  virtual base::Json command(std::string_view cmd, const base::Json& request);
  // A command that waits on program code (an event that must pass the program's event taps)
  // runs without the world lock, so that the program can reach the world meanwhile; it takes
  // the lock itself where it touches the facet.
  virtual bool commandTakesWorldLock(std::string_view /*cmd*/) const { return true; }

 protected:
  // The desktop this facet belongs to. Set before load(); load() and restore() run while the
  // desktop is being created, so they use this rather than Desktop::instance().
  Desktop& desktop() const { return *desktop_; }

  // One change of this facet's durable section, made the way the keychain keeps its items, so
  // that processes running at once never put back each other's stale values: under the state
  // file's exclusive lock the facet first takes its section as another process may have left
  // it (restore()), then `change` runs on the latest values and says whether it changed
  // anything, and then save() is written as this facet's section, every other section staying
  // as the file holds it. Log entries made meanwhile go out once the file is written. Without
  // a state file `change` just runs. Returns what `change` returned. Takes the world lock.
  bool transact(const std::function<bool()>& change);
  // Takes the section as the state file holds it now: for answers about values that another
  // process may change while this one runs. Takes the world lock.
  void refresh();

 private:
  friend class Desktop;
  Desktop* desktop_ = nullptr;
  base::Json seenSection_;  // the section as this process last read or wrote it
};

class Desktop {
 public:
  // The process's desktop, created (scenario read, state restored, control channel started)
  // on first use.
  static Desktop& instance();

  // A facet by type. Every registered facet exists once the desktop does.
  template <class F>
  F& facet() {
    return static_cast<F&>(facetByType(std::type_index(typeid(F))));
  }
  Facet* facetByName(std::string_view name);

  // The world lock. Facets take it in every call; they never call back into program code
  // (event taps, timers, observers) while holding it.
  std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }

  // Appends one entry to the world's log of what happened: sent at once on the control
  // channel as {"log": kind, ...details}, and kept for `dump` while someone can read it (see
  // readable()), the last kKeptLogEntries of them.
  void log(std::string_view kind, base::Json details = base::Json::object());
  // The entries kept, oldest first. Reading them makes this process's own code a reader (a test
  // that holds the desktop itself), as a request through control() does.
  std::vector<base::Json> logEntries();
  static constexpr std::size_t kKeptLogEntries = 10000;

  // Whether the log and the records that `dump` shows can still be read: a control channel is
  // open, or code of this process has read the log or sent a request through control(). Facets
  // keep such records, bounded, only while this holds: a program that nobody inspects keeps
  // none, and a channel's end drops them.
  bool readable() const;

  // The whole scenario as read (after defaults), for facets that read other sections.
  const base::Json& scenario() const { return scenario_; }
  // The durable state file, which names the user session that processes share; none when
  // nothing outlives the process.
  std::optional<std::string> stateFilePath() const;

  // Runs a control request as if it had come from the control channel; returns the reply.
  // The caller becomes a reader of the log from then on.
  base::Json control(const base::Json& request);

  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  ~Desktop();

 private:
  friend class Facet;
  Desktop();
  void start();
  void routeCommands();
  base::Json serve(const base::Json& request);
  // A reader of the log came (this process's own code) or went (the control channel's end).
  void readerInProcess();
  void channelEnded();
  Facet& facetByType(std::type_index type);
  bool transact(Facet& facet, const std::function<bool()>& change);
  void refresh(Facet* only);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::recursive_mutex mutex_;
  base::Json scenario_;
};

// Runs `work` on the process's facet F under the world lock: the way the platform's functions
// reach the world.
template <class F, class Work>
auto withFacet(Work&& work) {
  auto& desktop = Desktop::instance();
  auto lock = desktop.lock();
  return std::forward<Work>(work)(desktop.facet<F>());
}

// Registration, done once per facet type from its own source file.
using FacetFactory = std::function<std::unique_ptr<Facet>()>;
bool registerFacet(std::type_index type, FacetFactory factory);

#define SIMDESK_FACET(Type)                                                                 \
  [[maybe_unused]] static const bool simdeskRegistered##Type = ::platform::sim::registerFacet( \
      std::type_index(typeid(Type)), [] { return std::make_unique<Type>(); })

}  // namespace platform::sim
