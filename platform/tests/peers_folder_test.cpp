// The peers' folder under what may be left in it: files in a record's place that are no record
// (a FIFO, a link, a huge or sparse file, one of another user, a record beyond the bounds), a
// change counter cut short, a folder that others could write, and a peer whose window numbers
// reach the top of the range. This process is the reader; a sleeping child stands for a live
// peer, since only a running process's record is listed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/app_window.h"
#include "platform/applications.h"
#include "platform/sim/desktop.h"
#include "platform/sim/peers_facet.h"
#include "platform/windows.h"
#include "testkit/temp_dir.h"

namespace {

namespace app = platform::app;
namespace fs = std::filesystem;
using platform::sim::Desktop;

const testkit::TempDir kDir{"peers-folder"};
const std::string kState = kDir.file("state.json");
const std::string kFolder = kState + ".peers";

// The folder is there before the desktop starts, left open to everyone; the state file names
// the session. Both before any test reaches the desktop.
[[maybe_unused]] const bool kPrepared = [] {
  fs::create_directory(kFolder);
  ::chmod(kFolder.c_str(), 0777);
  return ::setenv("SIMDESK_STATE", kState.c_str(), 1) == 0;
}();

// Counts one change, as a writer does after it put a record in place.
void countChange() {
  const int fd = ::open((kFolder + "/generation").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::uint64_t value = 0;
  if (::pread(fd, &value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) value = 0;
  ++value;
  EXPECT_EQ(::pwrite(fd, &value, sizeof value, 0), static_cast<ssize_t>(sizeof value));
  ::close(fd);
}

void writeFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  std::ofstream(temporary, std::ios::binary) << text;
  fs::rename(temporary, path);
}

base::Json window(std::uint32_t number, std::string title = "w") {
  return {{"number", number},
          {"title", std::move(title)},
          {"layer", 0},
          {"bounds", {{"x", 10}, {"y", 10}, {"width", 100}, {"height", 100}}},
          {"onScreen", true}};
}

class PeersFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    Desktop::instance();
    peer_ = ::fork();
    if (peer_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with this process, however it ends
      for (;;) ::pause();
    }
    ASSERT_GT(peer_, 0);
    // Its start time, once the kernel lists the child as running.
    for (int i = 0; i < 1000 && !start_; ++i) {
      start_ = platform::sim::liveProcessStartTime(peer_);
      if (!start_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(start_);
  }
  void TearDown() override {
    ::kill(peer_, SIGKILL);
    ::waitpid(peer_, nullptr, 0);
    fs::remove(recordPath());
    countChange();
  }

  std::string recordPath() const { return kFolder + "/" + std::to_string(peer_) + ".json"; }
  base::Json record(base::Json windows) const {
    return {{"pid", peer_}, {"start", *start_}, {"name", "peer"}, {"socket", ""}, {"windows", std::move(windows)}};
  }
  void publish(const base::Json& record) {
    writeFile(recordPath(), record.dump());
    countChange();
  }

  // The peer's windows in this process's window list, or none when the list gave no answer
  // within a generous time.
  std::optional<std::vector<platform::WindowInfo>> peerWindowsListed(std::chrono::seconds patience = std::chrono::seconds(60)) {
    auto done = std::make_shared<std::promise<std::vector<platform::WindowInfo>>>();
    auto answer = done->get_future();
    std::thread([done, pid = peer_] {
      std::vector<platform::WindowInfo> out;
      for (const auto& w : platform::windowList({.onScreenOnly = false})) {
        if (w.ownerPid == pid) out.push_back(w);
      }
      done->set_value(std::move(out));
    }).detach();
    if (answer.wait_for(patience) != std::future_status::ready) return std::nullopt;
    return answer.get();
  }
  bool peerRunningListed() {
    for (const auto& app : platform::runningApplications()) {
      if (app.pid == peer_) return true;
    }
    return false;
  }

  pid_t peer_ = 0;
  std::optional<std::uint64_t> start_;
};

long peakResidentKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(PeersFolder, AFileInARecordsPlaceThatIsNoRecordWithinTheBoundsIsPassedOverAtOnce) {
  // A record of the bounds' size: a window list of the most windows a record holds.
  base::Json most = base::Json::array();
  for (std::size_t i = 0; i < platform::sim::kMaxPeerWindows; ++i) most.push_back(window(40000 + static_cast<std::uint32_t>(i)));
  const base::Json atTheBound = record(most);
  most.push_back(window(50000));
  const base::Json pastTheBound = record(most);
  // Written as text: as a document it would take more memory than the reader is allowed.
  std::string many = record(base::Json::array()).dump();
  many.erase(many.rfind("[]"));
  const std::string one = window(100000).dump();
  const auto number = one.find("100000");
  for (std::uint32_t i = 0; i < 300'000; ++i) {
    many += i == 0 ? "[" : ",";
    many.append(one, 0, number).append(std::to_string(100000 + i)).append(one, number + 6);
  }
  many += "]}";

  struct Case {
    const char* name;
    std::function<bool(const std::string& path)> plant;  // false: cannot be made here
    std::size_t listed;                                    // the peer's windows listed
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, 0},
      {"a link to a record",
       [&](const std::string& p) {
         writeFile(kDir.file("elsewhere.json"), record({window(40000)}).dump());
         return ::symlink(kDir.file("elsewhere.json").c_str(), p.c_str()) == 0;
       },
       0},
      {"a sparse file of 1 GiB",
       [](const std::string& p) {
         std::ofstream{p};
         return ::truncate(p.c_str(), 1l << 30) == 0;
       },
       0},
      {"a record of another user",
       [&](const std::string& p) {
         writeFile(p, record({window(40000)}).dump());
         return ::chown(p.c_str(), 65534, 65534) == 0;
       },
       0},
      {"a record of more than 1 MiB",
       [&](const std::string& p) {
         writeFile(p, record({window(40000, std::string(platform::sim::kMaxPeerRecordBytes, 't'))}).dump());
         return true;
       },
       0},
      {"a record of as many windows as a record holds", [&](const std::string& p) { writeFile(p, atTheBound.dump()); return true; },
       platform::sim::kMaxPeerWindows},
      {"a record of one window more", [&](const std::string& p) { writeFile(p, pastTheBound.dump()); return true; }, 0},
      {"a record of 300,000 windows", [&](const std::string& p) { writeFile(p, many); return true; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = recordPath();
    if (!c.plant(path)) {
      std::cout << "not made here: " << c.name << "\n";
      fs::remove(path);
      continue;
    }
    countChange();
    const long peakBefore = peakResidentKiB();
    const auto listed = peerWindowsListed();
    if (!listed) {
      ADD_FAILURE() << "the window list gave no answer";
      // Lets a reader held in a FIFO's open go on.
      ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    } else {
      EXPECT_EQ(listed->size(), c.listed);
      EXPECT_EQ(peerRunningListed(), c.listed > 0);
    }
    EXPECT_LT(peakResidentKiB() - peakBefore, 256 * 1024) << "KiB more at the peak";
    fs::remove(path);
    countChange();
  }
}

TEST_F(PeersFolder, ACounterCutShortIsSurvivedAndChangesAreSeenAfterIt) {
  ASSERT_EQ(::truncate((kFolder + "/generation").c_str(), 0), 0);
  const auto before = peerWindowsListed();
  ASSERT_TRUE(before);
  EXPECT_TRUE(before->empty());
  publish(record({window(40000), window(40001)}));
  const auto after = peerWindowsListed();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->size(), 2u);
  // And once more, cut short while it lists the peer: the peer's next change still shows.
  ASSERT_EQ(::truncate((kFolder + "/generation").c_str(), 3), 0);
  ASSERT_TRUE(peerWindowsListed());
  publish(record({window(40000)}));
  const auto last = peerWindowsListed();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->size(), 1u);
}

TEST_F(PeersFolder, AFolderOthersCouldWriteIsMadeOwnerOnly) {
  struct stat st {};
  ASSERT_EQ(::lstat(kFolder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(PeersFolder, WindowNumbersStayUniqueWhenAPeerTookTheLastOnes) {
  // The peer took the next to last number and shows the first one a process takes.
  base::Json claimed = record({window(platform::sim::kFirstWindowNumber)});
  claimed["claimedUpTo"] = 4294967294u;
  publish(claimed);
  std::vector<std::unique_ptr<app::Window>> mine;
  std::set<std::uint32_t> numbers{4294967294u, platform::sim::kFirstWindowNumber};
  for (int i = 0; i < 3; ++i) {
    mine.push_back(app::Window::create({.contentRect = {100, 100, 200, 100}}));
    EXPECT_TRUE(numbers.insert(mine.back()->windowNumber()).second)
        << "window " << i << " took " << mine.back()->windowNumber() << ", already held";
  }
}

}  // namespace
