// The peers facet: see peers_facet.h and docs/simulated-desktop/one-desktop.md.
//
// A reader must learn of every change at once, without waking anyone: each writer, after it
// renamed its new record into place, counts one more change in a counter that every process
// maps from the folder (`generation`), and a reader scans the folder again only when the
// counter moved. A folder's modification time would not do: it moves in steps of the kernel's
// tick, so two changes within one tick would look like one.

#include "platform/sim/peers_facet.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/sim/app_shell_facet.h"
#include "platform/sim/applications_facet.h"
#include "platform/sim/descriptor_io.h"
#include "platform/sim/peer_channel.h"
#include "platform/sim/peer_service.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/unique_descriptor.h"
#include "platform/sim/windows_facet.h"

namespace platform::sim {

const char* policyName(ActivationPolicy policy) {
  switch (policy) {
    case ActivationPolicy::regular: return "regular";
    case ActivationPolicy::accessory: return "accessory";
    case ActivationPolicy::prohibited: return "prohibited";
  }
  return "prohibited";
}

namespace {

ActivationPolicy policyNamed(const std::string& name) {
  if (name == "regular") return ActivationPolicy::regular;
  if (name == "accessory") return ActivationPolicy::accessory;
  return ActivationPolicy::prohibited;
}

std::optional<std::string> readSmallFile(const std::string& path) {
  UniqueDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  std::string text;
  char buffer[16384];
  for (;;) {
    const auto n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<Peer> peerFromJson(const base::Json& json) {
  if (!json.is_object()) return std::nullopt;
  base::FieldReader reader(json);
  Peer peer;
  peer.app.pid = reader.required<ProcessId>("pid");
  peer.startTime = reader.required<std::uint64_t>("start");
  peer.app.name = reader.optionalOr<std::string>("name", "");
  peer.app.bundleId = reader.optionalOr<std::string>("bundleId", "");
  peer.app.executablePath = reader.optionalOr<std::string>("executable", "");
  peer.app.activationPolicy = policyNamed(reader.optionalOr<std::string>("activationPolicy", "prohibited"));
  peer.claimedUpTo = reader.optionalOr<std::uint32_t>("claimedUpTo", 0);
  peer.socket = reader.optionalOr<std::string>("socket", "");
  if (!reader.ok()) return std::nullopt;
  for (const auto& w : json.value("windows", base::Json::array())) {
    base::FieldReader fields(w);
    PeerWindow window;
    window.info.number = fields.required<std::uint32_t>("number");
    window.info.ownerPid = peer.app.pid;
    window.info.ownerName = peer.app.name;
    window.info.title = fields.optionalOr<std::string>("title", "");
    window.info.layer = fields.optionalOr<std::int64_t>("layer", 0);
    window.info.bounds = fields.required<Rect>("bounds");
    window.info.alpha = fields.optionalOr<double>("alpha", 1.0);
    window.info.onScreen = fields.optionalOr<bool>("onScreen", false);
    window.frontStamp = fields.optionalOr<std::int64_t>("frontStamp", 0);
    window.activatesOnClick = fields.optionalOr<bool>("activatesOnClick", true);
    if (!fields.ok()) return std::nullopt;
    peer.windows.push_back(std::move(window));
  }
  return peer;
}

// The counter of changes that every process maps from the folder.
class ChangeCounter {
 public:
  explicit ChangeCounter(const std::string& path) {
    UniqueDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (st.st_size < static_cast<off_t>(sizeof(std::uint64_t)) && ::ftruncate(fd.get(), sizeof(std::uint64_t)) != 0) return;
    void* mapped = ::mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    if (mapped != MAP_FAILED) word_ = static_cast<std::uint64_t*>(mapped);
  }
  ~ChangeCounter() {
    if (word_ != nullptr) ::munmap(word_, sizeof(std::uint64_t));
  }
  ChangeCounter(const ChangeCounter&) = delete;
  ChangeCounter& operator=(const ChangeCounter&) = delete;

  // Every reading differs from the last when the counter cannot be mapped: scan every time.
  std::uint64_t read() {
    if (word_ == nullptr) return ++unmapped_;
    return std::atomic_ref<std::uint64_t>(*word_).load(std::memory_order_acquire);
  }
  void bump() {
    if (word_ != nullptr) std::atomic_ref<std::uint64_t>(*word_).fetch_add(1, std::memory_order_acq_rel);
  }

 private:
  std::uint64_t* word_ = nullptr;
  std::uint64_t unmapped_ = 0;
};

ChangeCounter* counterOf(const std::string& folder) {
  // One per process, alive until exit: threads may read the world until the very end.
  static ChangeCounter* counter = new ChangeCounter(folder + "/generation");
  return counter;
}

// Removes this process's record and socket when it ends in order. A killed one's record is
// removed by the reader that finds it gone; its socket stays until a process with its id makes
// its own (a reader cannot tell a dead one's socket from that of a new process with the same id
// which has not published yet), and answers nobody meanwhile.
std::string* recordToRemove = nullptr;
std::string* socketToRemove = nullptr;
ProcessId recordOwner = 0;
void removeRecordAtExit() {
  if (recordOwner != static_cast<ProcessId>(::getpid())) return;
  if (recordToRemove != nullptr) ::unlink(recordToRemove->c_str());
  if (socketToRemove != nullptr) ::unlink(socketToRemove->c_str());
}

std::string socketName(ProcessId pid) { return std::to_string(pid) + ".sock"; }

}  // namespace

std::int64_t machineNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::optional<std::uint64_t> liveProcessStartTime(ProcessId pid) {
  const auto text = readSmallFile("/proc/" + std::to_string(pid) + "/stat");
  if (!text) return std::nullopt;
  // The name in parentheses may hold spaces and parentheses itself: the fields follow the last.
  const auto close = text->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text->substr(close + 1));
  std::string field;
  std::string state;
  fields >> state;
  if (state == "Z" || state == "X" || state == "x") return std::nullopt;
  // The start time is the 22nd field; the state was the 3rd.
  for (int i = 4; i < 22 && fields >> field; ++i) {
  }
  std::uint64_t start = 0;
  if (!(fields >> start)) return std::nullopt;
  return start;
}

PeersFacet::~PeersFacet() = default;

std::optional<std::string> PeersFacet::load(const base::Json& /*section*/) { return std::nullopt; }

void PeersFacet::started() {
  const auto state = desktop().stateFilePath();
  if (!state) return;
  const std::string folder = *state + ".peers";
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;  // never through a link
  const auto start = liveProcessStartTime(currentProcessId());
  if (!start) return;
  folder_ = folder;
  ownStart_ = *start;
  ownPath_ = folder_ + "/" + std::to_string(currentProcessId()) + ".json";
  recordToRemove = new std::string(ownPath_);
  recordOwner = currentProcessId();
  if (servePeers(folder_, socketName(currentProcessId()), answerPeerRequest)) {
    socket_ = socketName(currentProcessId());
    socketToRemove = new std::string(folder_ + "/" + socket_);
  }
  std::atexit(removeRecordAtExit);
  publishSelf();
}

std::string PeersFacet::recordText() const {
  const auto self = desktop().facet<ApplicationsFacet>().self();
  base::Json windows = base::Json::array();
  for (const SimWindow* w : desktop().facet<WindowsFacet>().shellWindows()) {
    windows.push_back(base::Json{{"number", w->info.number},
                                 {"title", w->info.title},
                                 {"layer", w->info.layer},
                                 {"bounds", rectToJson(w->info.bounds)},
                                 {"alpha", w->info.alpha},
                                 {"onScreen", w->info.onScreen},
                                 {"frontStamp", w->frontStamp},
                                 {"activatesOnClick", w->activatesOnClick}});
  }
  base::Json record{{"pid", self.pid},
                    {"start", ownStart_},
                    {"name", self.name},
                    {"bundleId", self.bundleId},
                    {"executable", self.executablePath},
                    {"activationPolicy", policyName(self.activationPolicy)},
                    {"claimedUpTo", claimedUpTo_},
                    {"socket", socket_},
                    {"windows", std::move(windows)}};
  return base::writeJson(record, {.sortKeys = true, .escapeSlash = false}).value_or("{}");
}

void PeersFacet::publishSelf() {
  if (folder_.empty()) return;
  const auto begin = machineNanoseconds();
  std::string text = recordText();
  if (text == published_) {
    ++cost_.skipped;
    return;
  }
  if (writeRecord(text)) published_ = std::move(text);
  ++cost_.writes;
  cost_.nanoseconds += static_cast<std::uint64_t>(machineNanoseconds() - begin);
}

bool PeersFacet::writeRecord(const std::string& text) {
  const std::string temporary = folder_ + "/." + std::to_string(currentProcessId()) + ".new";
  ::unlink(temporary.c_str());
  UniqueDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!out.valid()) return false;
  if (!writeWhole(out.get(), text) || ::rename(temporary.c_str(), ownPath_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  counterOf(folder_)->bump();
  return true;
}

std::uint32_t PeersFacet::claimWindowNumber(std::uint32_t atLeast) {
  if (folder_.empty()) return atLeast;
  const std::string lockPath = folder_ + "/lock";
  UniqueDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (lock.valid()) {
    while (::flock(lock.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  folderGeneration_ = UINT64_MAX;  // what the others hold now, not what this process last saw
  std::uint32_t number = std::max(atLeast, claimedUpTo_ + 1);
  for (const auto& peer : peers()) {
    number = std::max(number, peer.claimedUpTo + 1);
    for (const auto& w : peer.windows) number = std::max(number, w.info.number + 1);
  }
  claimedUpTo_ = number;
  publishSelf();
  return number;  // the lock goes with the descriptor
}

void PeersFacet::scan() const {
  auto* counter = counterOf(folder_);
  const std::uint64_t seen = counter->read();
  bool changed = false;
  if (seen != folderGeneration_) {
    folderGeneration_ = seen;
    std::vector<std::pair<std::string, Peer>> found;
    if (DIR* dir = ::opendir(folder_.c_str())) {
      const std::string own = std::to_string(currentProcessId()) + ".json";
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() < 6 || !name.ends_with(".json") || name == own || name.front() == '.') continue;
        auto text = readSmallFile(folder_ + "/" + name);
        const auto json = text ? base::parseJsonObject(*text) : std::nullopt;
        if (auto peer = json ? peerFromJson(*json) : std::nullopt) found.emplace_back(std::move(*text), std::move(*peer));
      }
      ::closedir(dir);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.second.app.pid < b.second.app.pid; });
    std::vector<std::string> texts;
    for (const auto& [text, peer] : found) texts.push_back(text);
    if (texts != knownTexts_) {
      knownTexts_ = std::move(texts);
      known_.clear();
      for (auto& [text, peer] : found) known_.push_back(std::move(peer));
      changed = true;
    }
  }
  // A process that was killed tells nobody: it is gone once it no longer runs as the one that
  // wrote the record (a new process may have its id by now).
  for (std::size_t i = known_.size(); i-- > 0;) {
    if (liveProcessStartTime(known_[i].app.pid) == known_[i].startTime) continue;
    ::unlink((folder_ + "/" + std::to_string(known_[i].app.pid) + ".json").c_str());
    known_.erase(known_.begin() + static_cast<std::ptrdiff_t>(i));
    knownTexts_.erase(knownTexts_.begin() + static_cast<std::ptrdiff_t>(i));
    changed = true;
  }
  if (changed) ++generation_;
}

const std::vector<Peer>& PeersFacet::peers() const {
  if (!folder_.empty()) scan();
  return known_;
}

const Peer* PeersFacet::peer(ProcessId pid) const {
  for (const auto& p : peers()) {
    if (p.app.pid == pid) return &p;
  }
  return nullptr;
}

base::Json PeersFacet::dump() const {
  if (folder_.empty()) return nullptr;
  base::Json list = base::Json::array();
  const auto front = desktop().facet<ApplicationsFacet>().frontmostAsLastSeen();
  for (const auto& p : peers()) {
    base::Json windows = base::Json::array();
    for (const auto& w : p.windows) {
      windows.push_back({{"number", w.info.number},
                         {"title", w.info.title},
                         {"layer", w.info.layer},
                         {"bounds", rectToJson(w.info.bounds)},
                         {"alpha", w.info.alpha},
                         {"onScreen", w.info.onScreen}});
    }
    list.push_back({{"pid", p.app.pid},
                    {"name", p.app.name},
                    {"bundleId", p.app.bundleId},
                    {"activationPolicy", policyName(p.app.activationPolicy)},
                    {"frontmost", front == p.app.pid},
                    {"windows", std::move(windows)}});
  }
  return {{"folder", folder_},
          {"peers", std::move(list)},
          {"published", {{"writes", cost_.writes}, {"unchanged", cost_.skipped}, {"nanoseconds", cost_.nanoseconds}}}};
}

SIMDESK_FACET(PeersFacet);

}  // namespace platform::sim
