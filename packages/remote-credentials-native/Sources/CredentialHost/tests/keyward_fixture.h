#pragma once
// keyward started by its signed host, as the host application starts it, on a desktop whose
// console user (not root) has a locked screen, a local account with a password and the login
// window showing its password field. The clock is virtual, so nothing waits for real time.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/file.h"
#include "testkit/accounts.h"
#include "testkit/host_bundle.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace keyward_test {

inline constexpr std::uint32_t kUser = 501;
inline constexpr const char* kUserName = "ada";
inline constexpr const char* kUserGuid = "0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9";
inline constexpr const char* kRecordId = "0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9";
// A password of the simulated account only.
inline constexpr const char* kPassword = "Tr0ub4dor&3 horse";

// The bytes of every file below `dirs`, one file after another: where a secret that reached the
// disk would show.
inline std::string textOfFilesBelow(const std::vector<std::filesystem::path>& dirs) {
  std::string text;
  for (const auto& dir : dirs) {
    for (const auto& file : std::filesystem::recursive_directory_iterator(dir)) {
      if (file.is_regular_file()) text += base::readFile(file.path().string()).value_or("");
    }
  }
  return text;
}

inline base::Json sessionKeys(std::uint32_t uid = kUser) {
  return {{"kCGSSessionUserIDKey", uid}, {"kCGSSessionOnConsoleKey", true}, {"kCGSessionLoginDoneKey", true}};
}

inline base::Json lockedDesktop() {
  return {{"clock", {{"virtual", true}}},
          {"permissions", {{"grants", {{"accessibility", true}}}}},
          {"session", {{"keys", sessionKeys()}, {"locked", true}}},
          {"accounts",
           {{"process", {{"uid", kUser}, {"euid", kUser}}},
            {"console", kUser},
            {"users",
             {{{"name", kUserName},
               {"uid", kUser},
               {"guid", kUserGuid},
               {"fullNames", {"Ada Lovelace"}},
               {"password", testkit::passwordRecord(kPassword)}}}}}},
          {"loginWindow", {{"uid", kUser}, {"user", kUserName}, {"label", "Ada Lovelace"}}}};
}

// `base` with the sections of `changes` merged in, field by field.
inline base::Json withChanges(base::Json base, const base::Json& changes) {
  for (const auto& [section, fields] : changes.items()) {
    if (fields.is_object() && base.contains(section) && base[section].is_object()) {
      for (const auto& [key, value] : fields.items()) base[section][key] = value;
    } else {
      base[section] = fields;
    }
  }
  return base;
}

class KeywardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::HostBundleLayout layout;
    layout.program = testkit::binaryPath("keyward");
    layout.programName = "keyward";
    layout.programSignature = testkit::SignatureTerms::team("keyward", testkit::kHostTeam);
    bundle_.emplace(testkit::HostBundle::create(layout));
  }

  testkit::LaunchOptions launch(base::Json scenario = lockedDesktop(), std::optional<std::vector<std::string>> args = {}) {
    return bundle_->launch(args.value_or(std::vector<std::string>{storage_.path()}), {}, std::move(scenario));
  }
  testkit::Program start(base::Json scenario = lockedDesktop()) { return testkit::Program::start(launch(std::move(scenario))); }

  // One request line and its reply.
  static base::Json call(testkit::Program& p, const base::Json& request) {
    p.writeLine(request.dump());
    auto reply = p.readJsonLine();
    if (!reply) throw std::runtime_error("no reply to " + request.dump());
    return *reply;
  }

  std::optional<testkit::HostBundle> bundle_;
  testkit::TempDir storage_{"keyward-storage"};
};

}  // namespace keyward_test
