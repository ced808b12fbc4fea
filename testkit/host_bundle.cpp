#include "testkit/host_bundle.h"

#include <filesystem>
#include <map>
#include <stdexcept>

namespace testkit {
namespace {

constexpr const char* kToolsFolder = "Resources/tools/remote-desktop/";

std::string escapeXml(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

void copyExecutable(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(to).parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec);
}

std::string infoPlist(const std::string& identifier, const std::string& executable) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n"
         "  <key>CFBundleExecutable</key>\n  <string>" + escapeXml(executable) + "</string>\n"
         "  <key>CFBundleIdentifier</key>\n  <string>" + escapeXml(identifier) + "</string>\n"
         "  <key>CFBundlePackageType</key>\n  <string>APPL</string>\n"
         "  <key>LSUIElement</key>\n  <true/>\n"
         "</dict>\n</plist>\n";
}

HostBundle HostBundle::create(HostBundleLayout layout) {
  if (layout.hostBinary.empty()) layout.hostBinary = binaryPath("simhost");
  HostBundle bundle(std::move(layout));
  const HostBundleLayout& s = bundle.layout_;
  copyExecutable(s.hostBinary, bundle.hostExecutable());
  copyExecutable(s.hostBinary, bundle.helperExecutable());
  copyExecutable(s.program, bundle.programPath());
  bundle.dir_.write("Tavik.app/Contents/Info.plist", infoPlist(s.bundleIdentifier, s.executableName));

  const std::string programBytes = readFile(bundle.programPath());
  const std::string sealedName = s.sealedName.value_or(s.programName);
  const std::string sealedBytes = s.sealedBytes.value_or(programBytes);
  if (sealedName != s.programName) {
    bundle.dir_.write(std::string("Tavik.app/Contents/") + kToolsFolder + sealedName, sealedBytes);
  }

  base::Json signatures = base::Json::object();
  // The helper is signed with the bundle, as the host is: only its being another executable
  // tells it apart.
  const std::map<std::string, std::string> sealed{{std::string(kToolsFolder) + sealedName, sealedBytes}};
  signatures[bundle.hostExecutable()] = signFile(bundle.hostExecutable(), s.host, sealed);
  signatures[bundle.helperExecutable()] = signFile(bundle.helperExecutable(), s.host, sealed);
  signatures[bundle.programPath()] = signFile(bundle.programPath(), s.programSignature);
  bundle.codeSigning_ = base::Json{{"signatures", std::move(signatures)}};
  return bundle;
}

std::string HostBundle::bundlePath() const { return dir_.file("Tavik.app"); }
std::string HostBundle::hostExecutable() const { return bundlePath() + "/Contents/MacOS/" + layout_.executableName; }
std::string HostBundle::helperExecutable() const {
  return bundlePath() + "/Contents/MacOS/" + layout_.executableName + " Helper";
}
std::string HostBundle::programPath() const {
  return bundlePath() + "/Contents/" + kToolsFolder + layout_.programName;
}

base::Json HostBundle::scenario(base::Json base) const {
  base["codeSigning"] = codeSigning_;
  return base;
}

LaunchOptions HostBundle::launch(std::vector<std::string> args, std::vector<std::string> hostOptions,
                                 base::Json scenarioBase) const {
  LaunchOptions options;
  options.program = hostExecutable();
  options.args = std::move(hostOptions);
  options.args.push_back(programPath());
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.scenario = scenario(std::move(scenarioBase));
  return options;
}

}  // namespace testkit
