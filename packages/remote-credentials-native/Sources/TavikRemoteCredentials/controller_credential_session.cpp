#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/controller_credential_session.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>

#include "base/text.h"
#include "base/uuid.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_system_account.h"

namespace credentials {
namespace {

constexpr std::array<std::string_view, 15> kDesktopOperations = {
    "capabilities", "permissions", "start", "heartbeat", "stop", "frame", "control", "presentation",
    "input", "offer", "ice", "clipboard", "clipboardContent", "displayModes", "resolution"};

bool hasControlCharacter(std::string_view text) {
  const auto utf16 = base::utf8ToUtf16(text);
  if (!utf16) return true;
  const auto* units = reinterpret_cast<const UChar*>(utf16->data());
  const auto length = static_cast<int32_t>(utf16->size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U16_NEXT(units, i, length, c);
    const auto type = u_charType(c);
    if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR) return true;
  }
  return false;
}

// A JSON object with a string "op" naming one desktop operation.
std::optional<std::string> desktopOperation(ByteView payload) {
  const auto json = base::parseJsonObject(asText(payload));
  if (!json) return std::nullopt;
  const auto op = json->find("op");
  if (op == json->end() || !op->is_string()) return std::nullopt;
  const auto& name = op->get_ref<const std::string&>();
  if (std::find(kDesktopOperations.begin(), kDesktopOperations.end(), name) == kDesktopOperations.end()) {
    return std::nullopt;
  }
  return name;
}

// The payload of a successful "start": a lease of 1 to 128 bytes, a display object and a
// controlling flag.
bool validStart(ByteView payload) {
  const auto json = base::parseJsonObject(asText(payload));
  if (!json) return false;
  const auto lease = json->find("lease");
  const auto display = json->find("display");
  const auto controlling = json->find("controlling");
  if (lease == json->end() || !lease->is_string()) return false;
  const auto& text = lease->get_ref<const std::string&>();
  if (text.empty() || text.size() > kMaxLeaseBytes) return false;
  return display != json->end() && display->is_object() && controlling != json->end() && controlling->is_boolean();
}

}  // namespace

bool acceptableAccount(const CredentialAccount& account) {
  if (!base::Uuid::parse(account.recordID)) return false;
  if (account.name.empty() || account.name.size() > kMaxAccountNameBytes) return false;
  return !hasControlCharacter(account.name);
}

ControllerCredentialSession::ControllerCredentialSession(std::shared_ptr<NativeChannel> channel,
                                                         bool saveAfterVerification, Save save)
    : channel_(std::move(channel)), save_(std::move(save)), saveAfterVerification_(saveAfterVerification) {}

Result<std::string> ControllerCredentialSession::authenticate(ByteView password, bool remember) {
  if (auto confirmed = channel_->requireConfirmed(); !confirmed) return confirmed.error();
  if (!account_ || pending_ || authorized_) return CredentialError::invalidMessage;
  if (!acceptablePassword(password)) return CredentialError::invalidMessage;
  AuthenticationAttempt attempt{newIdentityID(), *account_, SecretBytes(password)};
  auto body = encodeBody(attempt);
  if (!body) return body.error();
  auto packet = channel_->seal(body->view(), "authenticate");
  if (!packet) return packet.error();
  std::optional<SecretBytes> keep;
  if (remember) keep = std::move(attempt.password);
  pending_ = PendingAttempt{attempt.id, attempt.account, std::move(keep)};
  return packet;
}

Result<std::string> ControllerCredentialSession::authenticationStatus() {
  if (!pending_) return CredentialError::invalidMessage;
  auto body = encodeBody(AttemptQuery{pending_->id});
  if (!body) return body.error();
  return channel_->seal(body->view(), "authentication-status");
}

Result<std::pair<std::string, std::string>> ControllerCredentialSession::request(ByteView payload) {
  if (auto confirmed = channel_->requireConfirmed(); !confirmed) return confirmed.error();
  if (!authorized_ || commands_.size() >= kMaxOutstandingRequests) return CredentialError::invalidMessage;
  const auto op = desktopOperation(payload);
  if (!op) return CredentialError::invalidMessage;
  const CredentialDesktopRequest request{newIdentityID(), Bytes(payload.begin(), payload.end())};
  auto body = encodeBody(request);
  if (!body) return body.error();
  auto packet = channel_->seal(body->view(), "request");
  if (!packet) return packet.error();
  commands_[request.id] = *op;
  return std::pair{request.id, std::move(*packet)};
}

Result<ControllerCredentialSession::Received> ControllerCredentialSession::receive(std::string_view ciphertext) {
  auto opened = channel_->open(ciphertext);
  if (!opened) return opened.error();
  if (opened->purpose == "ready") return ready(opened->body.view());
  if (opened->purpose == "authentication-result") return authenticationResult(opened->body.view());
  if (opened->purpose == "response") return response(opened->body.view());
  return CredentialError::invalidMessage;
}

Result<ControllerCredentialSession::Received> ControllerCredentialSession::ready(ByteView body) {
  if (account_ || body.size() > kMaxReadyBodyBytes) return CredentialError::invalidIdentity;
  auto account = decodeBody<CredentialAccount>(body);
  if (!account || !acceptableAccount(*account)) return CredentialError::invalidIdentity;
  account_ = *account;
  return Received(Ready{std::move(*account)});
}

Result<ControllerCredentialSession::Received> ControllerCredentialSession::authenticationResult(ByteView body) {
  if (!pending_) return CredentialError::invalidIdentity;
  auto result = decodeBody<AuthenticationResult>(body);
  if (!result) return CredentialError::invalidIdentity;
  if (result->id != pending_->id || result->account.recordID != pending_->account.recordID ||
      result->account.name != pending_->account.name) {
    return CredentialError::invalidIdentity;
  }
  if (!result->accepted) {
    authorized_ = false;
    pending_.reset();
    if (result->failure) return *result->failure;
    return Received(Authenticated{false});
  }
  // An acceptance that carries a failure is contradictory: it authorises nothing.
  if (result->failure) return CredentialError::invalidMessage;
  authorized_ = true;
  if (!saveAfterVerification_) return Received(Authenticated{true});
  PendingAttempt accepted = std::move(*pending_);
  pending_.reset();
  if (accepted.secretToSave) {
    if (auto saved = save_(accepted.secretToSave->view(), accepted.account); !saved) return saved.failure();
  }
  return Received(Authenticated{true});
}

Result<ControllerCredentialSession::Received> ControllerCredentialSession::response(ByteView body) {
  if (!authorized_) return CredentialError::invalidMessage;
  auto decoded = decodeBody<CredentialDesktopResponse>(body);
  if (!decoded) return CredentialError::invalidMessage;
  if (const auto it = std::find(abandoned_.begin(), abandoned_.end(), decoded->id); it != abandoned_.end()) {
    abandoned_.erase(it);
    return Received(Ignored{});
  }
  const auto command = commands_.find(decoded->id);
  if (command == commands_.end()) return CredentialError::invalidMessage;
  const std::string op = command->second;
  commands_.erase(command);
  bool saved = false;
  if (op == "start" && decoded->success && pending_) {
    if (!validStart(decoded->payload)) return CredentialError::invalidMessage;
    PendingAttempt accepted = std::move(*pending_);
    pending_.reset();
    if (accepted.secretToSave) saved = save_(accepted.secretToSave->view(), accepted.account).ok();
  }
  return Received(Response{decoded->id, std::move(decoded->payload), decoded->success, saved});
}

void ControllerCredentialSession::abandonRequest(const std::string& id) {
  if (commands_.erase(id) == 0) return;
  abandoned_.push_back(id);
  if (abandoned_.size() > kMaxAbandonedRequests) abandoned_.pop_front();
}

void ControllerCredentialSession::close() {
  pending_.reset();
  account_.reset();
  authorized_ = false;
  commands_.clear();
  abandoned_.clear();
  channel_->close();
}

}  // namespace credentials
