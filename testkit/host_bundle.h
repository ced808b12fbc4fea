#pragma once
// A temporary host application bundle around a copy of a program, signed for the simulated
// desktop:
//
//   <tmp>/Tavik.app/Contents/Info.plist                          identifier and executable
//   <tmp>/Tavik.app/Contents/MacOS/Tavik                         the host: a copy of simhost
//   <tmp>/Tavik.app/Contents/MacOS/Tavik Helper                  another executable of the bundle
//   <tmp>/Tavik.app/Contents/Resources/tools/remote-desktop/<name>   the program
//   <tmp>/Tavik.app/Contents/Resources/tools/remote-desktop/<x>.bundle   its resource bundles
//
// The layout's defaults make the accepted signed form; a test changes one field to make one
// rejection. The folder goes with the object.

#include <optional>
#include <string>
#include <vector>

#include "base/digest.h"
#include "base/json.h"
#include "testkit/program.h"
#include "testkit/signing.h"
#include "testkit/temp_dir.h"

namespace testkit {

inline constexpr const char* kHostTeam = "TAVIK0TEAM";

struct HostBundleLayout {
  std::string program;                      // the binary to place in the bundle
  std::string programName = "deskhand";     // its file name there
  std::string bundleIdentifier = "com.qj.tavik";
  std::string executableName = "Tavik";
  std::string hostBinary;                   // copied as the host's executables; default: simhost
  SignatureTerms host = SignatureTerms::team("com.qj.tavik", kHostTeam);
  SignatureTerms programSignature = SignatureTerms::team("deskhand", kHostTeam);
  // The name the host's seal gives the program; default: programName. A file of that name
  // holding the sealed bytes is placed beside the program when the names differ.
  std::optional<std::string> sealedName;
  // The bytes the host's seal records for the program; default: the program's own bytes.
  std::optional<std::string> sealedBytes;
  // Resource folders shipped beside the program, where it looks for them next to itself.
  std::vector<std::string> resources;

  // Both sides ad hoc with the hardened runtime, no teams.
  HostBundleLayout& adhoc() {
    host = SignatureTerms::adhoc(bundleIdentifier);
    programSignature = SignatureTerms::adhoc(programName);
    return *this;
  }
};

class HostBundle {
 public:
  // Throws when a file cannot be written.
  static HostBundle create(HostBundleLayout layout);

  const std::string& root() const { return dir_.path(); }
  std::string bundlePath() const;
  std::string hostExecutable() const;
  std::string helperExecutable() const;
  std::string programPath() const;
  const HostBundleLayout& layout() const { return layout_; }

  // The "codeSigning" section: every file of the bundle signed as the layout says.
  const base::Json& codeSigning() const { return codeSigning_; }
  // `base` with this bundle's "codeSigning" section.
  base::Json scenario(base::Json base = base::Json::object()) const;

  // Launch options that start the program through the bundle's host, as the host application
  // would: `<host> [hostOptions...] <program> [args...]`.
  LaunchOptions launch(std::vector<std::string> args, std::vector<std::string> hostOptions = {},
                       base::Json scenarioBase = base::Json::object()) const;

 private:
  explicit HostBundle(HostBundleLayout layout) : layout_(std::move(layout)), dir_("hostbundle") {}
  HostBundleLayout layout_;
  TempDir dir_;
  base::Json codeSigning_;
};

// Copies `from` to `to` as an executable, making the folders on the way; returns the SHA-256
// digest of the bytes copied, taken on the way through. Throws when either file fails.
base::Sha256Digest copyExecutable(const std::string& from, const std::string& to);
// The resource bundles (folders named *.bundle) that lie beside a built program: what the host
// application ships beside it.
std::vector<std::string> resourceBundlesBeside(const std::string& program);
// An Info.plist naming the bundle's identifier and executable.
std::string infoPlist(const std::string& identifier, const std::string& executable);

}  // namespace testkit
