#include "packages/remote-credentials-native/Sources/CredentialHost/credential_host_main.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "packages/remote-credentials-native/Sources/CredentialHost/credential_password_form.h"
#include "packages/remote-credentials-native/Sources/CredentialHost/credential_pipe_input.h"
#include "packages/remote-credentials-native/Sources/CredentialHost/request_protocol.h"
#include "packages/remote-credentials-native/Sources/CredentialHost/request_scheduler.h"
#include "platform/runloop.h"

namespace credentials {
namespace {

constexpr int kExitOk = 0;

[[noreturn]] void exitNow(int status) { std::_Exit(status); }

}  // namespace

int runCredentialHost(const std::vector<std::string>& argv) {
  // Nothing is looked at before the caller is known.
  auto caller = native_caller::DesktopInputCaller::authenticate("keyward", std::nullopt, false);
  if (!caller) return kExitNotAuthenticated;
  if (argv.size() != 2 || !argv[1].starts_with('/')) return kExitNotAuthenticated;

  const std::filesystem::path directory(argv[1]);
  HostCredentialServer host(directory);
  MobileCredentialClient viewer(directory / "viewer", [](CredentialLabels labels, std::string account, bool saveRequired,
                                                         PasswordPrompt::Completion completion) {
    return std::shared_ptr<PasswordPrompt>(
        CredentialPasswordForm::create(std::move(labels), std::move(account), saveRequired, std::move(completion)));
  });
  platform::LineWriter out(1);
  ReplyWriter replies(out);
  RequestHandler handler(std::move(*caller), host, viewer, replies, exitNow);
  std::unique_ptr<RequestScheduler> scheduler;
  LineQueue lines([&scheduler] { platform::mainQueue().async([&scheduler] { scheduler->pump(); }); });
  scheduler = std::make_unique<RequestScheduler>(
      lines, [&handler](std::string_view line, std::function<void()> done) { handler.process(line, std::move(done)); },
      replies, [&] {
        host.reset();
        viewer.reset();
        platform::stopMain();
      });
  PipeReader reader(0, lines, [] { exitNow(kExitNotAuthenticated); });
  platform::runMain();
  return kExitOk;
}

}  // namespace credentials
