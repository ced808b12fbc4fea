// A small program that exercises the run loop and the simulated desktop from outside, for the
// platform's own end-to-end tests. Standard input lines are commands:
//   tick <seconds>    start a repeating main-queue timer that prints "tick N"
//   after <seconds>   print "after <seconds>" once that much time has passed
//   sleep <seconds>   block the main thread on the platform clock, then print "slept"
//   count <n>         set the probe facet's durable counter, as one transaction of its section
//   show              print the probe facet's counter as the state file has it now
//   granted <name>    print "granted <name> yes|no" as the platform's permissions answer now
//   locked            print "locked yes|no" as the platform's session dictionary says now
//   keep <service> <text>  add a password item that trusts this program, print "kept <status>"
//   fetch <service>   print "fetched <text>" or "fetch <status>" for that item
//   log <n>           add n entries to the world's log ("probe-log" {"n": 1..n})
//   beep <n>          sound the system beep n times
//   play <n> <path>   play the sound file and stop it, n times
//   readable          print "readable yes|no": whether the desktop's log can still be read
//   logged            print "logged <n>": the entries the log keeps (this reads it)
//   sounds            print "sounds <plays> <beeps>" as the sound facet's dump has them (a
//                     request through the desktop itself, which reads the log too)
//   quit              leave the run loop
// End of input also leaves the run loop. Every printed line is flushed at once.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "platform/keychain.h"
#include "platform/permissions.h"
#include "platform/process.h"
#include "platform/runloop.h"
#include "platform/session.h"
#include "platform/sound.h"
#include "platform/system_beep.h"
#include "platform/sim/desktop.h"

namespace {

class ProbeFacet final : public platform::sim::Facet {
 public:
  std::string_view name() const override { return "probe"; }
  base::Json defaultScenario() const override { return {{"counter", 0}}; }
  std::optional<std::string> load(const base::Json& section) override {
    base::FieldReader fields(section);
    counter = fields.optionalOr<int>("counter", 0);
    if (!fields.ok()) return fields.error();
    return std::nullopt;
  }
  void restore(const base::Json& saved) override { counter = saved.value("counter", counter); }
  base::Json save() const override { return {{"counter", counter}}; }
  base::Json dump() const override { return {{"counter", counter}}; }
  void setCounter(int value) {
    transact([&] {
      counter = value;
      return true;
    });
  }
  int latestCounter() {
    refresh();
    return counter;
  }
  base::Json set(const base::Json& request) override {
    if (!request.contains("counter") || !request["counter"].is_number_integer()) {
      return base::Json{{"error", "counter must be an integer"}};
    }
    counter = request["counter"].get<int>();
    desktop().log("probe-counter", {{"counter", counter}});
    return base::Json::object();
  }
  // {"cmd":"bump"}: a command of the probe's own, which needs no "facet".
  std::vector<std::string> commands() const override { return {"bump"}; }
  base::Json command(std::string_view /*cmd*/, const base::Json& /*request*/) override { return {{"counter", ++counter}}; }
  int counter = 0;
};
SIMDESK_FACET(ProbeFacet);

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

struct Probe {
  std::vector<std::unique_ptr<platform::Timer>> timers;
  std::unique_ptr<platform::FdWatch> input;
  std::unique_ptr<platform::SignalWatch> term;
  std::string pending;
  int ticks = 0;

  void handle(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    double value = 0;
    words >> verb >> value;
    if (verb == "tick") {
      timers.push_back(platform::scheduleTimer(platform::mainQueue(), platform::seconds(value), true,
                                               [this] { say("tick " + std::to_string(++ticks)); }));
    } else if (verb == "after") {
      const std::string text = line.substr(6);
      platform::mainQueue().asyncAfter(platform::seconds(value), [text] { say("after " + text); });
    } else if (verb == "sleep") {
      platform::sleepFor(platform::seconds(value));
      say("slept");
    } else if (verb == "count") {
      platform::sim::withFacet<ProbeFacet>([&](ProbeFacet& probe) { probe.setCounter(static_cast<int>(value)); });
      say("counted");
    } else if (verb == "show") {
      say("counter " + std::to_string(platform::sim::withFacet<ProbeFacet>([](ProbeFacet& probe) { return probe.latestCounter(); })));
    } else if (verb == "granted") {
      const std::string name = line.substr(verb.size() + 1);
      say("granted " + name + (platform::permissions::isGranted(name) ? " yes" : " no"));
    } else if (verb == "locked") {
      const auto dictionary = platform::session::copyCurrentDictionary();
      const bool locked = dictionary && dictionary->is_object() && dictionary->value(std::string(platform::session::kScreenIsLockedKey), false);
      say(std::string("locked ") + (locked ? "yes" : "no"));
    } else if (verb == "keep") {
      std::string service;
      std::string text;
      std::istringstream(line.substr(verb.size())) >> service >> text;
      const auto self = platform::keychain::trustedApplicationForCurrentProgram();
      auto status = self.status;
      if (self.application) {
        const auto access = platform::keychain::createAccess("probe", {*self.application});
        status = access.status;
        if (access.access) {
          const platform::keychain::ByteView bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
          status = platform::keychain::addPassword({service, "probe", false}, bytes, access.access);
        }
      }
      say("kept " + platform::keychain::statusName(status));
    } else if (verb == "fetch") {
      const std::string service = line.substr(verb.size() + 1);
      const auto read = platform::keychain::copyPassword({service, "probe", false}, true);
      if (read.data) {
        say("fetched " + std::string(read.data->text()));
      } else {
        say("fetch " + platform::keychain::statusName(read.status));
      }
    } else if (verb == "log") {
      for (int i = 1; i <= static_cast<int>(value); ++i) platform::sim::Desktop::instance().log("probe-log", {{"n", i}});
      say("made");
    } else if (verb == "beep") {
      for (int i = 0; i < static_cast<int>(value); ++i) platform::sound::beep();
      say("beeped");
    } else if (verb == "play") {
      std::string path;
      words >> path;
      const auto sound = platform::sound::Sound::fromFile(path);
      for (int i = 0; sound && i < static_cast<int>(value); ++i) {
        sound->play({});
        sound->stop();
      }
      say(sound ? "played" : "no sound");
    } else if (verb == "readable") {
      say(std::string("readable ") + (platform::sim::Desktop::instance().readable() ? "yes" : "no"));
    } else if (verb == "logged") {
      say("logged " + std::to_string(platform::sim::Desktop::instance().logEntries().size()));
    } else if (verb == "sounds") {
      const auto sound = platform::sim::Desktop::instance().control({{"cmd", "dump"}, {"facet", "sound"}})["world"]["sound"];
      say("sounds " + std::to_string(sound["plays"].size()) + " " + std::to_string(sound["beeps"].size()));
    } else if (verb == "quit") {
      platform::stopMain();
    }
  }

  void readInput() {
    char buffer[4096];
    const auto n = ::read(0, buffer, sizeof buffer);
    if (n <= 0) {
      input.reset();
      platform::stopMain();
      return;
    }
    pending.append(buffer, static_cast<std::size_t>(n));
    for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
      const std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      handle(line);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::initProcess(argc, argv);
  Probe probe;
  probe.input = platform::watchReadable(platform::mainQueue(), 0, [&probe] { probe.readInput(); });
  probe.term = platform::watchSignal(SIGTERM, platform::mainQueue(), [] {
    say("terminated");
    platform::stopMain();
  });
  say("ready");
  platform::runMain();
  probe.input.reset();
  say("bye");
  return 0;
}
