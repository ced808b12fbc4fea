// The code-signing calls the authentication stands on, against real files and processes with
// signatures set in this process's simulated desktop.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/codesign.h"
#include "platform/sim/codesign_plist.h"
#include "testkit/host_bundle.h"
#include "testkit/program.h"
#include "testkit/signing.h"
#include "testkit/sim_desktop.h"
#include "testkit/temp_dir.h"

namespace {

namespace cs = platform::codesign;
using testkit::readFile;

void setSignatures(const base::Json& signatures) { testkit::simSet("codeSigning", {{"signatures", signatures}, {"id", 1}}); }

void append(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

TEST(PeerToken, NamesTheSocketPeerAndNothingElse) {
  auto [a, b] = testkit::makeSocketPair();
  const auto token = cs::localPeerToken(a.get());
  ASSERT_TRUE(token);
  const auto words = cs::auditTokenWords(*token);
  EXPECT_EQ(words[cs::kTokenProcessIdWord], static_cast<std::uint32_t>(::getpid()));
  EXPECT_EQ(words[cs::kTokenEffectiveUserWord], ::geteuid());
  EXPECT_EQ(cs::localPeerToken(b.get()), token);
  EXPECT_EQ(cs::copyGuestWithAuditToken(*token), cs::copySelf());

  auto [readEnd, writeEnd] = testkit::makePipe();
  testkit::TempDir dir;
  testkit::UniqueFd file(::open(dir.write("f", "x").c_str(), O_RDONLY | O_CLOEXEC));
  testkit::UniqueFd null(::open("/dev/null", O_RDWR | O_CLOEXEC));
  testkit::UniqueFd inet(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  for (int fd : {readEnd.get(), writeEnd.get(), file.get(), null.get(), inet.get(), 999}) {
    EXPECT_EQ(cs::localPeerToken(fd), std::nullopt) << fd;
  }
}

TEST(PeerToken, AGuestWhoseStartTimeDiffersIsNotFound) {
  auto [a, b] = testkit::makeSocketPair();
  auto token = *cs::localPeerToken(a.get());
  token[28] ^= 0xFF;  // last word: the process's start time
  EXPECT_EQ(cs::copyGuestWithAuditToken(token), std::nullopt);
}

// A check asks for the peer of each of its three streams under one snapshot, which reads the
// creator's descriptors once for all of them: each socket is still judged by its own other end,
// whichever is asked first.
TEST(PeerToken, UnderASnapshotEachSocketIsJudgedByItsOwnOtherEnd) {
  auto [heldHere, otherHeldHere] = testkit::makeSocketPair();
  auto [handedOn, otherHandedOn] = testkit::makeSocketPair();
  auto [abandoned, otherAbandoned] = testkit::makeSocketPair();
  otherAbandoned.reset();
  auto [release, releaseWriter] = testkit::makePipe();
  // The child keeps a copy of every descriptor until the test releases it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(releaseWriter.get());
    char byte = 0;
    [[maybe_unused]] const auto ignored = ::read(release.get(), &byte, 1);
    ::_exit(0);
  }
  otherHandedOn.reset();  // now only the child holds that end
  release.reset();

  const auto self = cs::localPeerToken(heldHere.get());
  ASSERT_TRUE(self);
  struct Case {
    const char* what;
    int fd;
    std::optional<cs::AuditToken> expected;
  };
  const std::vector<Case> cases = {
      {"other end held here", heldHere.get(), self},
      {"other end handed on to another process", handedOn.get(), std::nullopt},
      {"other end closed by everyone", abandoned.get(), self},
  };
  for (const bool lastFirst : {false, true}) {
    const cs::FactsSnapshot check;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[lastFirst ? cases.size() - 1 - i : i];
      EXPECT_EQ(cs::localPeerToken(c.fd), c.expected) << c.what << (lastFirst ? " (asked last first)" : "");
    }
  }
  releaseWriter.reset();
  ::waitpid(child, nullptr, 0);
}

// The caller check compares paths as its snapshot first resolved them: each path keeps its own
// answer, a link changed meanwhile keeps the old one, and the next check sees the change.
TEST(ResolvedPath, ASnapshotKeepsEachPathsFirstResolutionUntilItEnds) {
  namespace fs = std::filesystem;
  testkit::TempDir dir;
  const std::string first = *cs::resolvedPath(dir.write("first", "1"));
  const std::string second = *cs::resolvedPath(dir.write("second", "2"));
  const std::string a = dir.file("a");
  const std::string b = dir.file("b");
  const std::string missing = dir.file("missing");
  fs::create_symlink(first, a);
  fs::create_symlink(second, b);
  {
    const cs::FactsSnapshot check;
    EXPECT_EQ(cs::resolvedPath(a), first);
    EXPECT_EQ(cs::resolvedPath(b), second);
    EXPECT_EQ(cs::resolvedPath(missing), std::nullopt);
    fs::remove(a);
    fs::create_symlink(second, a);
    fs::create_symlink(first, missing);
    EXPECT_EQ(cs::resolvedPath(a), first);
    EXPECT_EQ(cs::resolvedPath(b), second);
    EXPECT_EQ(cs::resolvedPath(missing), std::nullopt);
  }
  EXPECT_EQ(cs::resolvedPath(a), second);
  EXPECT_EQ(cs::resolvedPath(missing), first);
}

TEST(Plist, ReadsTheTopLevelStrings) {
  const auto entries = platform::sim::readPlistStrings(R"(<?xml version="1.0"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "x">
<plist version="1.0"><dict>
  <!-- a comment -->
  <key>CFBundleIdentifier</key><string>com.qj.tavik</string>
  <key>Nested</key><dict><key>CFBundleExecutable</key><string>inner</string></dict>
  <key>List</key><array><string>a</string><true/></array>
  <key>Flag</key><false/>
  <key>CFBundleExecutable</key><string>Tavik &amp; &#x4E2D;&#20013;</string>
  <key>Empty</key><string></string>
</dict></plist>)");
  ASSERT_TRUE(entries);
  EXPECT_EQ(*entries, (std::map<std::string, std::string>{{"CFBundleIdentifier", "com.qj.tavik"},
                                                          {"CFBundleExecutable", "Tavik & \xE4\xB8\xAD\xE4\xB8\xAD"},
                                                          {"Empty", ""}}));
  for (const char* bad : {"", "<plist><array/></plist>", "<plist><dict><key>a</key></dict></plist>",
                          "<dict><key>a</key><string>b</dict>", "<dict><key>a</key><string>&bogus;</string></dict>",
                          "<dict><key>a</key><string>b</string>"}) {
    EXPECT_FALSE(platform::sim::readPlistStrings(bad)) << bad;
  }
}

class SignedBundle : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::HostBundleLayout layout;
    // Nothing here is started: small executables stand in for the host and the program.
    layout.program = "/bin/true";
    layout.hostBinary = "/bin/false";
    bundle_.emplace(testkit::HostBundle::create(layout));
    setSignatures(bundle_->codeSigning()["signatures"]);
  }
  cs::StaticCode host() const { return *cs::staticCodeWithPath(bundle_->bundlePath()); }
  std::optional<testkit::HostBundle> bundle_;
};

TEST_F(SignedBundle, OpensTheBundleAndItsCode) {
  const auto opened = platform::openBundle(bundle_->bundlePath());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->identifier, "com.qj.tavik");
  EXPECT_EQ(opened->executable, bundle_->hostExecutable());

  const cs::StaticCode expected{bundle_->hostExecutable(), bundle_->bundlePath()};
  EXPECT_EQ(cs::staticCodeWithPath(bundle_->bundlePath()), expected);
  EXPECT_EQ(cs::staticCodeWithPath(bundle_->hostExecutable()), expected);
  EXPECT_EQ(cs::staticCodeWithPath(bundle_->helperExecutable()),
            (cs::StaticCode{bundle_->helperExecutable(), bundle_->bundlePath()}));
  EXPECT_EQ(cs::staticCodeWithPath(bundle_->programPath()), (cs::StaticCode{bundle_->programPath(), std::nullopt}));
  EXPECT_EQ(cs::staticCodeWithPath(bundle_->root() + "/nothing"), std::nullopt);

  std::filesystem::remove(bundle_->hostExecutable());
  EXPECT_EQ(platform::openBundle(bundle_->bundlePath())->executable, std::nullopt);
  EXPECT_EQ(cs::staticCodeWithPath(bundle_->bundlePath()), std::nullopt);
  EXPECT_EQ(platform::openBundle(bundle_->hostExecutable() + "-not-there"), std::nullopt);
}

TEST_F(SignedBundle, ValidityFollowsTheFilesBytesAndTheRequirement) {
  const auto info = cs::copySigningInformation(host());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->identifier, "com.qj.tavik");
  EXPECT_EQ(info->teamIdentifier, testkit::kHostTeam);
  EXPECT_EQ(info->flags, cs::kSignatureRuntime);
  const auto cdhash = cs::codeDirectoryHash(readFile(bundle_->hostExecutable()));
  EXPECT_EQ(info->unique, std::vector<std::uint8_t>(cdhash.begin(), cdhash.end()));

  const auto byTeam = cs::Requirement::compile(
      "anchor apple generic and identifier \"com.qj.tavik\" and certificate leaf[subject.OU] = \"TAVIK0TEAM\"");
  const auto otherTeam = cs::Requirement::compile(
      "anchor apple generic and identifier \"com.qj.tavik\" and certificate leaf[subject.OU] = \"OTHERTEAM\"");
  const auto otherId = cs::Requirement::compile(
      "anchor apple generic and identifier \"com.qj.tavikcn\" and certificate leaf[subject.OU] = \"TAVIK0TEAM\"");
  std::string hex = testkit::codeDirectoryHashHex(readFile(bundle_->hostExecutable()));
  const auto byHash = cs::Requirement::compile("cdhash H\"" + hex + "\"");
  hex[0] = hex[0] == '0' ? '1' : '0';
  const auto otherHash = cs::Requirement::compile("cdhash H\"" + hex + "\"");
  EXPECT_EQ(cs::checkValidity(host()), cs::Status::ok);
  EXPECT_EQ(cs::checkValidity(host(), &*byTeam), cs::Status::ok);
  EXPECT_EQ(cs::checkValidity(host(), &*byHash), cs::Status::ok);
  EXPECT_EQ(cs::checkValidity(host(), &*otherTeam), cs::Status::requirementFailed);
  EXPECT_EQ(cs::checkValidity(host(), &*otherId), cs::Status::requirementFailed);
  EXPECT_EQ(cs::checkValidity(host(), &*otherHash), cs::Status::requirementFailed);

  // A team signature whose chain does not end in the vendor's root fails the anchored form.
  testkit::SignatureTerms selfSigned = testkit::SignatureTerms::team("com.qj.tavik", testkit::kHostTeam);
  selfSigned.appleAnchor = false;
  setSignatures({{bundle_->hostExecutable(), testkit::signFile(bundle_->hostExecutable(), selfSigned)}});
  EXPECT_EQ(cs::checkValidity(host(), &*byTeam), cs::Status::requirementFailed);
}

TEST_F(SignedBundle, AFileChangedAfterSigningFails) {
  const auto program = *cs::staticCodeWithPath(bundle_->programPath());
  EXPECT_EQ(cs::checkValidity(program), cs::Status::ok);
  append(bundle_->programPath(), "changed");
  EXPECT_EQ(cs::checkValidity(program), cs::Status::signatureInvalid);
  // The host's seal covers the program too.
  EXPECT_EQ(cs::checkValidity(host()), cs::Status::signatureInvalid);

  append(bundle_->hostExecutable(), "changed");
  EXPECT_EQ(cs::checkValidity(host()), cs::Status::signatureInvalid);

  setSignatures({{bundle_->programPath(), nullptr}});
  EXPECT_EQ(cs::checkValidity(program), cs::Status::notSigned);
}

TEST_F(SignedBundle, ValidatesAFileAgainstTheSealedResources) {
  const std::string sealed = "Resources/tools/remote-desktop/deskhand";
  const std::string bytes = readFile("/bin/true");
  EXPECT_EQ(cs::validateFileResource(host(), sealed, bytes), cs::Status::ok);
  EXPECT_EQ(cs::validateFileResource(host(), sealed, bytes + "x"), cs::Status::resourceModified);
  EXPECT_EQ(cs::validateFileResource(host(), "Resources/tools/remote-desktop/keyward", bytes), cs::Status::notSealed);
  EXPECT_EQ(cs::validateFileResource(*cs::staticCodeWithPath(bundle_->programPath()), sealed, bytes),
            cs::Status::notSealed);
  setSignatures({{bundle_->hostExecutable(), nullptr}});
  EXPECT_EQ(cs::validateFileResource(host(), sealed, bytes), cs::Status::notSigned);
}

// The same check through a file, which is read as it is at the time of the check.
TEST_F(SignedBundle, ValidatesAFileOnDiskAgainstTheSealedResources) {
  const std::string sealed = "Resources/tools/remote-desktop/deskhand";
  testkit::TempDir dir;
  const std::string copy = dir.write("copy", readFile("/bin/true"));
  EXPECT_EQ(cs::validateSealedFile(host(), sealed, copy), cs::Status::ok);
  EXPECT_EQ(cs::validateSealedFile(host(), sealed, bundle_->programPath()), cs::Status::ok);
  EXPECT_EQ(cs::validateSealedFile(host(), "Resources/tools/remote-desktop/keyward", copy), cs::Status::notSealed);
  append(copy, "x");
  EXPECT_EQ(cs::validateSealedFile(host(), sealed, copy), cs::Status::resourceModified);
  EXPECT_EQ(cs::validateSealedFile(host(), sealed, dir.file("missing")), cs::Status::resourceModified);
  EXPECT_EQ(cs::validateSealedFile(host(), sealed, dir.path()), cs::Status::resourceModified);
  EXPECT_EQ(cs::validateSealedFile(*cs::staticCodeWithPath(bundle_->programPath()), sealed, bundle_->programPath()),
            cs::Status::notSealed);
}

TEST(RunningCode, SelfIsValidOnceItsFileIsSigned) {
  const auto self = cs::copySelf();
  ASSERT_TRUE(self);
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(cs::copyStaticCode(*self), cs::staticCodeWithPath(exe));
  setSignatures({{exe, nullptr}});
  EXPECT_EQ(cs::checkValidity(*self), cs::Status::notSigned);
  setSignatures({{exe, testkit::signFile(exe, testkit::SignatureTerms::adhoc("tests"))}});
  EXPECT_EQ(cs::checkValidity(*self), cs::Status::ok);
  setSignatures({{exe, nullptr}});
}

// A signed copy of sleep(1), running; replace() puts another program's bytes at its path.
struct SignedSleeper {
  SignedSleeper() {
    testkit::copyExecutable("/bin/sleep", exe);
    setSignatures({{exe, testkit::signFile(exe, testkit::SignatureTerms::adhoc("sleeper"))}});
    testkit::LaunchOptions options;
    options.program = exe;
    options.args = {"30"};
    options.controlChannel = false;
    process = testkit::Program::start(options);
    for (int i = 0; i < 200 && (!guest || cs::copyStaticCode(*guest)->mainExecutable != exe); ++i) {
      ::usleep(10'000);  // until the child has executed the file
      guest = cs::copyGuestWithProcessId(process->pid());
    }
  }
  void replace() {
    testkit::copyExecutable("/bin/true", dir.file("replacement"));
    std::filesystem::rename(dir.file("replacement"), exe);
  }
  void end() {
    process->kill(SIGKILL);
    process->wait();
  }

  testkit::TempDir dir;
  const std::string exe = dir.file("sleeper");
  std::optional<testkit::Program> process;
  std::optional<cs::RunningCode> guest;
};

TEST(RunningCode, AProcessWhoseFileWasReplacedOrThatEndedFails) {
  SignedSleeper sleeper;
  ASSERT_TRUE(sleeper.guest);
  const auto& guest = sleeper.guest;
  EXPECT_EQ(cs::checkValidity(*guest), cs::Status::ok);

  sleeper.replace();
  EXPECT_EQ(cs::checkValidity(*guest), cs::Status::staticCodeChanged);

  sleeper.end();
  EXPECT_EQ(cs::checkValidity(*guest), cs::Status::noSuchCode);
  EXPECT_EQ(cs::copyStaticCode(*guest), std::nullopt);
}

// One check reads each fact once: under a snapshot, a process answers as it did when first
// asked, whatever happens to it meanwhile; the next check, after the snapshot, sees the change.
// A nested snapshot's end leaves the outer one's facts in place.
TEST(RunningCode, ASnapshotHoldsOneChecksFactsUntilItEnds) {
  SignedSleeper sleeper;
  ASSERT_TRUE(sleeper.guest);
  const auto& guest = sleeper.guest;
  {
    const cs::FactsSnapshot check;
    ASSERT_EQ(cs::checkValidity(*guest), cs::Status::ok);
    sleeper.replace();
    {
      const cs::FactsSnapshot inner;
      EXPECT_EQ(cs::checkValidity(*guest), cs::Status::ok);
    }
    EXPECT_EQ(cs::checkValidity(*guest), cs::Status::ok);
    EXPECT_EQ(cs::copyStaticCode(*guest)->mainExecutable, sleeper.exe);
  }
  EXPECT_EQ(cs::checkValidity(*guest), cs::Status::staticCodeChanged);
  {
    const cs::FactsSnapshot check;
    EXPECT_EQ(cs::checkValidity(*guest), cs::Status::staticCodeChanged);
    sleeper.end();
    EXPECT_EQ(cs::checkValidity(*guest), cs::Status::staticCodeChanged);
  }
  EXPECT_EQ(cs::checkValidity(*guest), cs::Status::noSuchCode);
}

}  // namespace
