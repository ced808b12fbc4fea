// The peers facet: see peers_facet.h and docs/simulated-desktop/one-desktop.md.
//
// A reader must learn of every change at once, without waking anyone: each writer, after it
// renamed its new record into place, counts one more change in a counter that every process
// reads from the folder (`generation`), and a reader scans the folder again only when the
// counter moved. A folder's modification time would not do: it moves in steps of the kernel's
// tick, so two changes within one tick would look like one. The counter is read, not mapped:
// a mapping of a file that someone cuts short kills the reader at its next load.

#include "platform/sim/peers_facet.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "platform/sim/app_shell_facet.h"
#include "platform/sim/applications_facet.h"
#include "platform/sim/descriptor_io.h"
#include "platform/sim/peer_channel.h"
#include "platform/sim/peer_service.h"
#include "platform/sim/regular_file.h"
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

// A process's line in /proc is a few hundred bytes.
constexpr std::size_t kMaxProcStatBytes = 4096;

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
  const base::Json windows = json.value("windows", base::Json::array());
  if (!windows.is_array() || windows.size() > kMaxPeerWindows) return std::nullopt;
  for (const auto& w : windows) {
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

// The counter of changes, eight bytes at the start of `generation` in the folder.
class ChangeCounter {
 public:
  explicit ChangeCounter(std::string path) : path_(std::move(path)) { reopen(); }
  ChangeCounter(const ChangeCounter&) = delete;
  ChangeCounter& operator=(const ChangeCounter&) = delete;

  // A value that differs from the last one whenever a record may have changed since.
  std::uint64_t read() {
    std::uint64_t value = 0;
    if (usable() && ::pread(fd_.get(), &value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) return value;
    // Cut short, or not there: whatever changed meanwhile went uncounted, so the reader scans.
    repair();
    return kUncounted | ++uncounted_;
  }
  // Under the folder's lock, after a record was renamed into place.
  void bump() {
    if (!usable()) return;
    std::uint64_t value = 0;
    if (::pread(fd_.get(), &value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) value = restart();
    ++value;
    (void)::pwrite(fd_.get(), &value, sizeof value, 0);
  }

 private:
  // Above every count: readings of a counter that could not be read.
  static constexpr std::uint64_t kUncounted = std::uint64_t{1} << 63;

  // A counter that was cut short starts again from the machine's clock in nanoseconds, a value
  // above any count that the readers saw before, so none takes a later value for one it saw.
  static std::uint64_t restart() { return static_cast<std::uint64_t>(machineNanoseconds()); }
  void repair() {
    struct stat st {};
    if (!fd_.valid() || ::fstat(fd_.get(), &st) != 0 || st.st_size >= static_cast<off_t>(sizeof(std::uint64_t))) return;
    const std::uint64_t value = restart();
    (void)::pwrite(fd_.get(), &value, sizeof value, 0);
  }
  // The file the path names now: one that was removed or replaced is opened again.
  bool usable() {
    struct stat st {};
    if (fd_.valid() && ::fstat(fd_.get(), &st) == 0 && st.st_nlink > 0) return true;
    reopen();
    return fd_.valid();
  }
  // Only a regular file of this user is taken; anything else at the path is removed and the
  // counter made anew (a folder there stays, and the readers scan on every read).
  void reopen() {
    fd_.close();
    for (int attempt = 0; attempt < 2; ++attempt) {
      RegularFile file = openRegularFile(path_, O_RDWR | O_CREAT);
      if (file.fd.valid() && file.info.st_uid == ::geteuid()) {
        fd_ = std::move(file.fd);
        return;
      }
      if (::unlink(path_.c_str()) != 0) return;
    }
  }

  std::string path_;
  UniqueDescriptor fd_;
  std::uint64_t uncounted_ = 0;
};

ChangeCounter* counterOf(const std::string& folder) {
  // One per process, alive until exit: threads may read the world until the very end.
  static ChangeCounter* counter = new ChangeCounter(folder + "/generation");
  return counter;
}

// Removes this process's record and socket when it ends in order, through exit() or
// quick_exit(). A killed one's are removed by the reader that finds it gone.
std::string* recordToRemove = nullptr;
std::string* socketToRemove = nullptr;
ProcessId recordOwner = 0;
void removeRecordAtExit() {
  if (recordOwner != static_cast<ProcessId>(::getpid())) return;
  if (recordToRemove != nullptr) ::unlink(recordToRemove->c_str());
  if (socketToRemove != nullptr) ::unlink(socketToRemove->c_str());
}

// The folder of the records: made owner-only, never taken through a link nor from another
// user, and made owner-only again when it exists with more open rights.
bool prepareFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  UniqueDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  return (st.st_mode & 07777) == 0700 || ::fchmod(fd.get(), 0700) == 0;
}

// A record as a reader takes it: a regular file of this user, within the bounds, that parses.
std::optional<std::pair<std::string, Peer>> readRecord(const std::string& path, struct stat& info) {
  auto text = readRegularFile(path, kMaxPeerRecordBytes, &info);
  if (!text || info.st_uid != ::geteuid()) return std::nullopt;
  const auto json = base::parseJsonObject(*text);
  auto peer = json ? peerFromJson(*json) : std::nullopt;
  if (!peer) return std::nullopt;
  return std::pair{std::move(*text), std::move(*peer)};
}

// The process id and start time in a socket's name; none for a name of another form.
std::optional<std::pair<ProcessId, std::uint64_t>> socketOwner(const std::string& name) {
  ProcessId pid = 0;
  unsigned long long start = 0;
  char rest = 0;
  if (std::sscanf(name.c_str(), "%d-%llu.soc%c", &pid, &start, &rest) != 3 || rest != 'k' ||
      name != peerSocketName(pid, start)) {
    return std::nullopt;
  }
  return std::pair{pid, static_cast<std::uint64_t>(start)};
}

std::string executableOfThisProcess() {
  char path[PATH_MAX];
  const auto n = ::readlink("/proc/self/exe", path, sizeof path);
  return n > 0 && static_cast<std::size_t>(n) < sizeof path ? std::string(path, static_cast<std::size_t>(n)) : "";
}

}  // namespace

std::string peerSocketName(ProcessId pid, std::uint64_t startTime) {
  return std::to_string(pid) + "-" + std::to_string(startTime) + ".sock";
}

std::int64_t machineNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::optional<std::uint64_t> liveProcessStartTime(ProcessId pid) {
  const auto text = readRegularFile("/proc/" + std::to_string(pid) + "/stat", kMaxProcStatBytes);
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

PeersFacet::FolderLock::FolderLock(const PeersFacet& facet) : facet_(facet) {
  if (facet_.lockDepth_++ > 0 || !facet_.lock_.valid()) return;
  while (::flock(facet_.lock_.get(), LOCK_EX) != 0 && errno == EINTR) {
  }
}

PeersFacet::FolderLock::~FolderLock() {
  if (--facet_.lockDepth_ == 0 && facet_.lock_.valid()) ::flock(facet_.lock_.get(), LOCK_UN);
}

std::optional<std::string> PeersFacet::load(const base::Json& /*section*/) { return std::nullopt; }

void PeersFacet::started() {
  const auto state = desktop().stateFilePath();
  if (!state) return;
  const std::string folder = *state + ".peers";
  if (!prepareFolder(folder)) return;
  const auto start = liveProcessStartTime(currentProcessId());
  if (!start) return;
  folder_ = folder;
  ownStart_ = *start;
  ownPath_ = folder_ + "/" + std::to_string(currentProcessId()) + ".json";
  executable_ = executableOfThisProcess();
  lock_ = std::move(openRegularFile(folder_ + "/lock", O_RDWR | O_CREAT).fd);
  recordToRemove = new std::string(ownPath_);
  recordOwner = currentProcessId();
  const std::string socket = peerSocketName(currentProcessId(), ownStart_);
  if (servePeers(folder_, socket, answerPeerRequest)) {
    socket_ = socket;
    socketToRemove = new std::string(folder_ + "/" + socket_);
  }
  std::atexit(removeRecordAtExit);
  std::at_quick_exit(removeRecordAtExit);
  publishSelf();
}

std::string PeersFacet::recordText() const {
  const auto self = desktop().facet<ApplicationsFacet>().self();
  base::Json windows = base::Json::array();
  for (const SimWindow* w : desktop().facet<WindowsFacet>().shellWindows()) {
    if (windows.size() == kMaxPeerWindows) break;  // front to back: the rest stands behind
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
                    {"executable", self.executablePath.empty() ? executable_ : self.executablePath},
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
  const FolderLock lock(*this);
  counterOf(folder_)->bump();
  return true;
}

std::uint32_t PeersFacet::claimWindowNumber(std::uint32_t atLeast) {
  std::optional<FolderLock> lock;
  if (!folder_.empty()) {
    lock.emplace(*this);
    folderGeneration_ = UINT64_MAX;  // what the others hold now, not what this process last saw
  }
  // Every number shown in the session, and the last one each live process took, which it may
  // not show yet. Counted past 32 bits, so that the numbers running out is seen.
  std::set<std::uint32_t> taken;
  std::uint64_t next = std::max<std::uint64_t>(atLeast, std::uint64_t{claimedUpTo_} + 1);
  if (claimedUpTo_ != 0) taken.insert(claimedUpTo_);
  for (const auto& peer : peers()) {
    if (peer.claimedUpTo != 0) taken.insert(peer.claimedUpTo);
    next = std::max<std::uint64_t>(next, std::uint64_t{peer.claimedUpTo} + 1);
    for (const auto& w : peer.windows) {
      taken.insert(w.info.number);
      next = std::max<std::uint64_t>(next, std::uint64_t{w.info.number} + 1);
    }
  }
  for (const auto& w : desktop().facet<WindowsFacet>().windows()) taken.insert(w.info.number);
  std::uint32_t number = kFirstWindowNumber;
  if (next <= UINT32_MAX && !taken.contains(static_cast<std::uint32_t>(next))) {
    number = static_cast<std::uint32_t>(next);
  } else {
    // Past the top, numbering starts again below: the lowest number nobody holds.
    for (auto it = taken.lower_bound(number); it != taken.end() && *it == number; ++it) ++number;
  }
  claimedUpTo_ = number;
  publishSelf();
  return number;
}

void PeersFacet::scan() const {
  auto* counter = counterOf(folder_);
  const std::uint64_t seen = counter->read();
  bool changed = false;
  if (seen != folderGeneration_) {
    folderGeneration_ = seen;
    std::vector<std::pair<RecordFile, Peer>> found;
    std::vector<std::string> sockets;
    if (DIR* dir = ::opendir(folder_.c_str())) {
      const std::string own = std::to_string(currentProcessId()) + ".json";
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.ends_with(".sock")) sockets.push_back(name);
        if (name.size() < 6 || !name.ends_with(".json") || name == own || name.front() == '.') continue;
        struct stat info {};
        auto record = readRecord(folder_ + "/" + name, info);
        // A record speaks for the process it is named after, and for no other.
        if (!record || name != std::to_string(record->second.app.pid) + ".json") continue;
        found.emplace_back(RecordFile{std::move(record->first), static_cast<std::uint64_t>(info.st_dev),
                                      static_cast<std::uint64_t>(info.st_ino)},
                           std::move(record->second));
      }
      ::closedir(dir);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.second.app.pid < b.second.app.pid; });
    std::vector<RecordFile> files;
    for (const auto& [file, peer] : found) files.push_back(file);
    if (files != knownFiles_) {
      knownFiles_ = std::move(files);
      known_.clear();
      for (auto& [file, peer] : found) known_.push_back(std::move(peer));
      changed = true;
    }
    // The socket of a process that no longer runs, whose record is gone already (or never
    // came: it was killed before it published).
    for (const auto& name : sockets) {
      const auto owner = socketOwner(name);
      if (owner && liveProcessStartTime(owner->first) != owner->second) ::unlink((folder_ + "/" + name).c_str());
    }
  }
  // A process that was killed tells nobody: it is gone once it no longer runs as the one that
  // wrote the record (a new process may have its id by now).
  for (std::size_t i = known_.size(); i-- > 0;) {
    if (liveProcessStartTime(known_[i].app.pid) == known_[i].startTime) continue;
    dropDead(i);
    changed = true;
  }
  if (changed) ++generation_;
}

// Removes what a process that no longer runs left: its socket, and its record unless a new
// process with its id has put its own in place since it was read.
void PeersFacet::dropDead(std::size_t index) const {
  const Peer& peer = known_[index];
  const RecordFile& file = knownFiles_[index];
  const std::string record = folder_ + "/" + std::to_string(peer.app.pid) + ".json";
  struct stat named {};
  if (::lstat(record.c_str(), &named) == 0 && static_cast<std::uint64_t>(named.st_dev) == file.device &&
      static_cast<std::uint64_t>(named.st_ino) == file.inode) {
    ::unlink(record.c_str());
  }
  ::unlink((folder_ + "/" + peerSocketName(peer.app.pid, peer.startTime)).c_str());
  known_.erase(known_.begin() + static_cast<std::ptrdiff_t>(index));
  knownFiles_.erase(knownFiles_.begin() + static_cast<std::ptrdiff_t>(index));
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
