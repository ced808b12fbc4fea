#pragma once
// The peers facet: the other processes that hold the simulated desktop of the same user
// session, and what each of them shows. Every process publishes its running application and
// its application windows as one small record in a folder beside the state file
// (`<state file>.peers/<pid>.json`), rewritten whole (temporary file, then rename) whenever
// what it shows changes, and removed when the process ends. A reader takes the records again
// only when the folder changed, and drops the record of a process that no longer runs (killed,
// or ended without removing it), so the world never lists a window nobody shows.
//
// Without a state file there is no session to share and the facet is silent.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/applications.h"
#include "platform/sim/desktop.h"
#include "platform/sim/unique_descriptor.h"
#include "platform/windows.h"

namespace platform::sim {

// What a reader takes of a record: a longer record, or one with more windows, is not read (its
// process is not listed); a writer publishes its front windows up to the bound.
inline constexpr std::size_t kMaxPeerRecordBytes = 1024 * 1024;
inline constexpr std::size_t kMaxPeerWindows = 1024;
// The first window number a process takes, and where numbering starts again once the numbers
// run out at the top.
inline constexpr std::uint32_t kFirstWindowNumber = 0x8000;

// The name an activation policy goes by in dumps, logs and the peers' records.
const char* policyName(ActivationPolicy policy);

struct PeerWindow {
  WindowInfo info;  // bounds in the list's top-left space, where the window is going
  // When its owner last ordered it in front of its level, on the machine's monotonic clock, so
  // the windows of several processes stand in one order.
  std::int64_t frontStamp = 0;
  bool activatesOnClick = true;
};

struct Peer {
  RunningApplication app;
  std::uint64_t startTime = 0;  // the kernel's start time of the process, against a reused id
  std::vector<PeerWindow> windows;  // front to back
  // The name of its socket in the folder, where it answers for its accessibility tree and its
  // windows' pixels; empty: it answers nothing.
  std::string socket;
  std::uint32_t claimedUpTo = 0;    // the last window number it took
};

class PeersFacet final : public Facet {
 public:
  ~PeersFacet() override;
  std::string_view name() const override { return "peers"; }
  std::optional<std::string> load(const base::Json& section) override;
  void started() override;
  base::Json dump() const override;

  // The live peers, this process left out. Reads the folder again when it changed and checks
  // that each peer still runs. Under the world lock.
  const std::vector<Peer>& peers() const;
  const Peer* peer(ProcessId pid) const;
  // Changes whenever what peers() gives changes.
  std::uint64_t generation() const { return generation_; }

  // Writes this process's record again when what it shows changed. Under the world lock.
  void publishSelf();
  // A window number that no window of the session holds nor any live peer is about to show:
  // the next above `atLeast` and every number taken so far while there is one, else the lowest
  // free one from kFirstWindowNumber. Taken under the folder's lock and published at once, so
  // two processes making windows at the same moment get different ones.
  std::uint32_t claimWindowNumber(std::uint32_t atLeast);
  // The folder of the records; empty without a state file.
  const std::string& folder() const { return folder_; }

  // Bytes and time of the last publication, for the cost that the note reports.
  struct PublishCost {
    std::uint64_t writes = 0;
    std::uint64_t skipped = 0;  // nothing had changed
    std::uint64_t nanoseconds = 0;
  };
  PublishCost publishCost() const { return cost_; }

 private:
  // Holds the folder's lock (`lock`) while it lives; nests, under the world lock.
  class FolderLock {
   public:
    explicit FolderLock(const PeersFacet& facet);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

   private:
    const PeersFacet& facet_;
  };
  // How a record was found: its text, and the file it was read from.
  struct RecordFile {
    std::string text;
    std::uint64_t device = 0, inode = 0;
    friend bool operator==(const RecordFile&, const RecordFile&) = default;
  };

  std::string recordText() const;
  void scan() const;
  void dropDead(std::size_t index) const;
  bool writeRecord(const std::string& text);

  std::string folder_;
  std::string ownPath_;
  std::uint64_t ownStart_ = 0;
  std::string executable_;  // this process's, as the kernel knows it
  std::string published_;  // the text last written
  std::uint32_t claimedUpTo_ = 0;
  std::string socket_;
  PublishCost cost_;
  UniqueDescriptor lock_;
  mutable int lockDepth_ = 0;
  // The records as last read, and the change counter's value then.
  mutable std::vector<Peer> known_;
  mutable std::vector<RecordFile> knownFiles_;  // in the order of known_
  mutable std::uint64_t folderGeneration_ = UINT64_MAX;
  mutable std::uint64_t generation_ = 0;
};

// The name of a process's socket in the folder: its id and its start time, so that the socket
// of a process that is gone is told from that of a new one with the same id.
std::string peerSocketName(ProcessId pid, std::uint64_t startTime);

// The machine's monotonic clock in nanoseconds: one for every process, unlike the platform
// clock, which each process may run virtually on its own.
std::int64_t machineNanoseconds();

// The kernel's start time of a process (clock ticks since boot); none when it does not run or
// is a zombie.
std::optional<std::uint64_t> liveProcessStartTime(ProcessId pid);

}  // namespace platform::sim
