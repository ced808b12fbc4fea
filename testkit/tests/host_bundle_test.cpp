// The host bundle's layout and the signatures the test kit gives its files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "testkit/host_bundle.h"
#include "base/hex.h"
#include "testkit/signing.h"
#include "testkit/temp_dir.h"

namespace testkit {
namespace {

TEST(HostBundle, LaysOutTheHostAndSignsEachFileFromItsBytes) {
  HostBundleLayout layout;
  layout.program = "/bin/true";
  const auto bundle = HostBundle::create(layout);
  namespace fs = std::filesystem;
  EXPECT_EQ(bundle.hostExecutable(), bundle.root() + "/Tavik.app/Contents/MacOS/Tavik");
  EXPECT_EQ(bundle.programPath(), bundle.root() + "/Tavik.app/Contents/Resources/tools/remote-desktop/deskhand");
  EXPECT_EQ(readFile(bundle.programPath()), readFile("/bin/true"));
  EXPECT_EQ(readFile(bundle.hostExecutable()), readFile(binaryPath("simhost")));
  EXPECT_TRUE((fs::status(bundle.programPath()).permissions() & fs::perms::others_exec) != fs::perms::none);
  const std::string plist = readFile(bundle.bundlePath() + "/Contents/Info.plist");
  EXPECT_NE(plist.find("<key>CFBundleIdentifier</key>\n  <string>com.qj.tavik</string>"), std::string::npos);
  EXPECT_NE(plist.find("<key>CFBundleExecutable</key>\n  <string>Tavik</string>"), std::string::npos);

  const base::Json& signatures = bundle.codeSigning()["signatures"];
  const base::Json& host = signatures[bundle.hostExecutable()];
  EXPECT_EQ(host["identifier"], "com.qj.tavik");
  EXPECT_EQ(host["teamIdentifier"], kHostTeam);
  EXPECT_EQ(host["flags"], kFlagRuntime);
  EXPECT_EQ(host["cdhash"], codeDirectoryHashHex(readFile(bundle.hostExecutable())));
  EXPECT_EQ(host["sealedResources"]["Resources/tools/remote-desktop/deskhand"], sha256Hex(readFile("/bin/true")));
  EXPECT_EQ(signatures[bundle.programPath()]["cdhash"], codeDirectoryHashHex(readFile("/bin/true")));
  EXPECT_EQ(signatures[bundle.helperExecutable()]["sealedResources"], host["sealedResources"]);
}

TEST(HostBundle, SealsAnotherNameOrOtherBytesWhenAsked) {
  HostBundleLayout layout;
  layout.program = "/bin/true";
  layout.hostBinary = "/bin/false";
  layout.sealedName = "deskhand-old";
  layout.sealedBytes = "older bytes";
  layout.adhoc();
  const auto bundle = HostBundle::create(layout);
  const base::Json& host = bundle.codeSigning()["signatures"][bundle.hostExecutable()];
  EXPECT_EQ(host["flags"], kFlagAdhoc | kFlagRuntime);
  EXPECT_FALSE(host.contains("teamIdentifier"));
  EXPECT_EQ(host["anchor"], "none");
  EXPECT_EQ(host["sealedResources"], base::Json({{"Resources/tools/remote-desktop/deskhand-old", sha256Hex("older bytes")}}));
  EXPECT_EQ(readFile(bundle.bundlePath() + "/Contents/Resources/tools/remote-desktop/deskhand-old"), "older bytes");
}

TEST(HostBundle, SealsTheProgramsOwnBytesUnderAnotherName) {
  HostBundleLayout layout;
  layout.program = "/bin/true";
  layout.hostBinary = "/bin/false";
  layout.sealedName = "deskhand-old";
  const auto bundle = HostBundle::create(layout);
  const std::string sealedCopy = bundle.bundlePath() + "/Contents/Resources/tools/remote-desktop/deskhand-old";
  EXPECT_EQ(readFile(sealedCopy), readFile("/bin/true"));
  EXPECT_EQ(bundle.codeSigning()["signatures"][bundle.hostExecutable()]["sealedResources"],
            base::Json({{"Resources/tools/remote-desktop/deskhand-old", sha256Hex(readFile("/bin/true"))}}));
}

// A copy's digest is taken from the bytes as they go through, and is theirs.
TEST(CopyExecutable, GivesTheDigestOfTheBytesItCopiedAndFailsLoudly) {
  TempDir dir;
  const std::string big(3 << 20, 'b');
  const std::string from = dir.write("from", big + "tail");
  EXPECT_EQ(base::hexEncode(copyExecutable(from, dir.file("sub/to"))), sha256Hex(big + "tail"));
  EXPECT_EQ(readFile(dir.file("sub/to")), big + "tail");
  EXPECT_EQ(::access(dir.file("sub/to").c_str(), X_OK), 0);
  EXPECT_THROW(copyExecutable(dir.file("missing"), dir.file("to2")), std::runtime_error);
}

TEST(HostBundle, TheFolderGoesWithTheObject) {
  std::string root;
  {
    HostBundleLayout layout;
    layout.program = "/bin/true";
    layout.hostBinary = "/bin/false";
    const auto bundle = HostBundle::create(layout);
    root = bundle.root();
    EXPECT_TRUE(std::filesystem::exists(bundle.hostExecutable()));
  }
  EXPECT_FALSE(std::filesystem::exists(root));
}

}  // namespace
}  // namespace testkit
