#pragma once
// keyward's request protocol: one JSON object per line in, {"id", "result"} or {"id", "error"}
// out, exactly one reply per request. The handler checks the caller again around every
// request, reads the method's parameters, calls the role operation and writes its reply.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "packages/remote-credentials-native/Sources/DesktopNativeCaller/desktop_input_caller.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/completion.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/host_credential_server.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mobile_credential_client.h"
#include "platform/host_stream.h"

namespace credentials {

inline constexpr int kExitNotAuthenticated = 77;
inline constexpr std::size_t kMaxRequestIdBytes = 128;

// The methods that run concurrently; every other line is handled inline, one at a time.
bool isConcurrentMethod(std::string_view method);
// Whether a line is a request for a concurrent method, judged as the handler parses it.
bool isConcurrentRequest(std::string_view line);

// Writes each reply as one whole line, from the main queue.
class ReplyWriter {
 public:
  explicit ReplyWriter(platform::LineWriter& out) : out_(out) {}
  [[nodiscard]] bool write(const std::string& id, const char* member, const base::Json& value);
  // Whatever the failure, its code: a credential error's own, "CREDENTIAL_UNAVAILABLE" else.
  void writeError(const std::string& id, std::optional<CredentialError> error);

 private:
  platform::LineWriter& out_;
};

class RequestHandler {
 public:
  // Ends the process at once; does not return.
  using Exit = std::function<void(int)>;

  RequestHandler(native_caller::DesktopInputCaller caller, HostCredentialServer& host, MobileCredentialClient& viewer,
                 ReplyWriter& replies, Exit exit);

  // Handles one line completely: one reply written, or the process ended by a failed caller
  // re-check. `finished` runs after the reply.
  void process(std::string_view line, std::function<void()> finished);

 private:
  struct Params {
    std::map<std::string, std::string, std::less<>> strings;
    std::map<std::string, bool, std::less<>> booleans;
    const std::string& s(std::string_view key) const { return strings.find(key)->second; }
    bool b(std::string_view key) const { return booleans.find(key)->second; }
  };
  void call(std::string_view method, const Params& p, Completion<base::Json> done);
  void callViewer(std::string_view method, const Params& p, Completion<base::Json> done);
  void checkCaller();

  native_caller::DesktopInputCaller caller_;
  HostCredentialServer& host_;
  MobileCredentialClient& viewer_;
  ReplyWriter& replies_;
  Exit exit_;
};

}  // namespace credentials
