#include "testkit/host_bundle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "testkit/unique_fd.h"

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

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

base::Sha256Digest copyExecutable(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(to).parent_path());
  std::error_code ignored;
  fs::remove(to, ignored);
  const UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755));
  if (!out) throw std::runtime_error("cannot write " + to + ": " + std::strerror(errno));
  const auto digest = base::sha256OfFile(from, [&](std::string_view chunk) { return writeAll(out.get(), chunk); });
  if (!digest) throw std::runtime_error("cannot copy " + from + " to " + to);
  fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec);
  return *digest;
}

std::vector<std::string> resourceBundlesBeside(const std::string& program) {
  std::vector<std::string> out;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(program).parent_path(), error)) {
    if (entry.path().extension() == ".bundle" && entry.is_directory(error)) out.push_back(entry.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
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
  // Each file is read once, hashed as it is copied: program files of sanitizer builds are large
  // and many tests make a bundle each. The helper is the host's bytes again.
  const auto hostDigest = copyExecutable(s.hostBinary, bundle.hostExecutable());
  copyExecutable(bundle.hostExecutable(), bundle.helperExecutable());
  const auto programDigest = copyExecutable(s.program, bundle.programPath());
  const auto programFolder = std::filesystem::path(bundle.programPath()).parent_path();
  for (const auto& resource : s.resources) {
    std::filesystem::copy(resource, programFolder / std::filesystem::path(resource).filename(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  bundle.dir_.write("Tavik.app/Contents/Info.plist", infoPlist(s.bundleIdentifier, s.executableName));

  const std::string sealedName = s.sealedName.value_or(s.programName);
  const std::string sealedPath = std::string("Tavik.app/Contents/") + kToolsFolder + sealedName;
  if (sealedName != s.programName) {
    if (s.sealedBytes) {
      bundle.dir_.write(sealedPath, *s.sealedBytes);
    } else {
      copyExecutable(bundle.programPath(), bundle.dir_.file(sealedPath));
    }
  }
  const auto sealedDigest = s.sealedBytes ? base::sha256(*s.sealedBytes) : programDigest;

  base::Json signatures = base::Json::object();
  // The helper is signed with the bundle, as the host is: only its being another executable
  // tells it apart.
  const SealedDigests sealed{{std::string(kToolsFolder) + sealedName, sealedDigest}};
  signatures[bundle.hostExecutable()] = signDigest(hostDigest, s.host, sealed);
  signatures[bundle.helperExecutable()] = signDigest(hostDigest, s.host, sealed);
  signatures[bundle.programPath()] = signDigest(programDigest, s.programSignature);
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
