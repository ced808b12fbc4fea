#include "packages/remote-credentials-native/Sources/CredentialHost/request_protocol.h"

#include <algorithm>
#include <array>

namespace credentials {
namespace {

enum class Kind { string, optionalBool, requiredBool };
enum class Role { host, viewer };

struct Param {
  std::string_view key;
  Kind kind = Kind::string;
};

struct Method {
  std::string_view name;
  bool concurrent = false;
  Role role = Role::host;
  std::vector<Param> params;
};

// The keys of the parameter roles that several methods share.
constexpr std::string_view kAuthDevice = "authDevice";
constexpr std::string_view kDescriptor = "descriptor";
constexpr std::string_view kCiphertext = "ciphertext";
constexpr std::string_view kBiometric = "biometric";
constexpr std::string_view kLocale = "locale";
constexpr std::string_view kTheme = "theme";

const std::vector<Method>& methods() {
  static const std::vector<Method> table = {
      {"viewerSettings", false, Role::viewer, {{"realm"}, {"membership"}, {kAuthDevice}, {"target"}}},
      {"viewerConfigure", true, Role::viewer, {{"realm"}, {"membership"}, {kAuthDevice}, {"token"}}},
      {"viewerBegin", true, Role::viewer, {{"target"}, {kDescriptor}, {"setup", Kind::optionalBool}, {kBiometric, Kind::optionalBool}}},
      {"viewerAccept", false, Role::viewer, {{"handle"}, {"offer"}}},
      {"viewerReceive", false, Role::viewer, {{"handle"}, {kCiphertext}}},
      {"viewerPassword", true, Role::viewer, {{"handle"}, {"saved", Kind::optionalBool}, {kLocale}, {kTheme}}},
      {"viewerAuthenticationStatus", false, Role::viewer, {{"handle"}}},
      {"viewerForget", false, Role::viewer, {{"realm"}, {"membership"}, {kAuthDevice}, {"target"}}},
      {"viewerBiometric", true, Role::viewer,
       {{"realm"}, {"membership"}, {kAuthDevice}, {"target"}, {"enabled", Kind::optionalBool}, {kLocale}}},
      {"viewerEnd", false, Role::viewer, {{"handle"}}},
      {"viewerReset", false, Role::viewer, {}},
      {"configure", true, Role::host, {{"realm"}, {"membership"}, {kAuthDevice}, {"token"}}},
      {"updateToken", false, Role::host, {{"realm"}, {"membership"}, {"token"}}},
      {"relayHeaders", true, Role::host, {}},
      {"begin", true, Role::host, {{"peer"}, {"offer"}, {kDescriptor}}},
      {"receive", true, Role::host, {{"peer"}, {"handle"}, {kCiphertext}}},
      {"response", false, Role::host,
       {{"success", Kind::requiredBool}, {"peer"}, {"handle"}, {"requestId"}, {"body"}}},
      {"status", false, Role::host, {}},
      {"close", false, Role::host, {{"peer"}}},
      {"closeAll", false, Role::host, {}},
      {"reset", false, Role::host, {}},
  };
  return table;
}

const Method* findMethod(std::string_view name) {
  const auto& table = methods();
  const auto it = std::find_if(table.begin(), table.end(), [&](const Method& m) { return m.name == name; });
  return it == table.end() ? nullptr : &*it;
}

// A request line: a JSON object or array at the top; a bare scalar counts as unparsable.
std::optional<base::Json> parseRequest(std::string_view line) {
  auto json = base::parseJson(line);
  if (!json || !(json->is_object() || json->is_array())) return std::nullopt;
  return json;
}

base::Json stringsToJson(const StringMap& map) {
  base::Json out = base::Json::object();
  for (const auto& [key, value] : map) out[key] = value;
  return out;
}

template <class T>
void finishWith(Result<T> result, const Completion<base::Json>& done, const std::function<base::Json(T&)>& convert) {
  if (!result) return done(result.error());
  done(convert(*result));
}

}  // namespace

bool isConcurrentMethod(std::string_view method) {
  const auto* found = findMethod(method);
  return found && found->concurrent;
}

bool isConcurrentRequest(std::string_view line) {
  const auto json = parseRequest(line);
  if (!json || !json->is_object() || json->empty()) return false;
  const auto method = json->find("method");
  return method != json->end() && method->is_string() && isConcurrentMethod(method->get_ref<const std::string&>());
}

bool ReplyWriter::write(const std::string& id, const char* member, const base::Json& value) {
  return out_.writeJson(base::Json{{"id", id}, {member, value}});
}

void ReplyWriter::writeError(const std::string& id, std::optional<CredentialError> error) {
  (void)write(id, "error", std::string(rawValue(error.value_or(CredentialError::unavailable))));
}

RequestHandler::RequestHandler(native_caller::DesktopInputCaller caller, HostCredentialServer& host,
                               MobileCredentialClient& viewer, ReplyWriter& replies, Exit exit)
    : caller_(std::move(caller)), host_(host), viewer_(viewer), replies_(replies), exit_(std::move(exit)) {}

void RequestHandler::checkCaller() {
  if (!caller_.code()) exit_(kExitNotAuthenticated);
}

void RequestHandler::process(std::string_view line, std::function<void()> finished) {
  checkCaller();
  const auto json = parseRequest(line);
  if (!json) {
    replies_.writeError("", std::nullopt);
    return finished();
  }
  const auto refuse = [&](const std::string& id) {
    replies_.writeError(id, CredentialError::invalidMessage);
    finished();
  };
  if (!json->is_object() || json->empty()) return refuse("");
  const auto idMember = json->find("id");
  if (idMember == json->end() || !idMember->is_string()) return refuse("");
  const std::string id = idMember->get<std::string>();
  if (id.size() > kMaxRequestIdBytes) return refuse("");
  const auto methodMember = json->find("method");
  if (methodMember == json->end() || !methodMember->is_string()) return refuse("");
  const Method* method = findMethod(methodMember->get_ref<const std::string&>());
  if (!method) return refuse(id);

  Params params;
  for (const auto& param : method->params) {
    const auto member = json->find(param.key);
    const bool present = member != json->end();
    switch (param.kind) {
      case Kind::string:
        if (!present || !member->is_string()) return refuse(id);
        params.strings.emplace(param.key, member->get<std::string>());
        break;
      case Kind::optionalBool:
        params.booleans.emplace(param.key, present && member->is_boolean() && member->get<bool>());
        break;
      case Kind::requiredBool:
        if (!present || !member->is_boolean()) return refuse(id);
        params.booleans.emplace(param.key, member->get<bool>());
        break;
    }
  }
  call(method->name, params, [this, id, finished = std::move(finished)](Result<base::Json> result) {
    if (!result) {
      replies_.writeError(id, result.error());
      return finished();
    }
    checkCaller();
    if (!replies_.write(id, "result", *result)) replies_.writeError(id, std::nullopt);
    finished();
  });
}

void RequestHandler::callViewer(std::string_view method, const Params& p, Completion<base::Json> done) {
  const std::function<base::Json(std::string&)> text = [](std::string& s) { return base::Json(s); };
  const auto yes = [&](Result<void> r) { return r ? done(base::Json(true)) : done(r.error()); };
  const auto owner = [&p] { return std::array<std::string, 4>{p.s("realm"), p.s("membership"), p.s(kAuthDevice), p.s("target")}; };
  if (method == "viewerSettings") {
    const auto o = owner();
    return finishWith<base::Json>(viewer_.savedSettings(o[0], o[1], o[2], o[3]), done, [](base::Json& j) { return j; });
  }
  if (method == "viewerConfigure") {
    return finishWith(viewer_.configure(p.s("realm"), p.s("membership"), p.s(kAuthDevice), p.s("token")), done, text);
  }
  if (method == "viewerBegin") {
    const bool setup = p.b("setup");
    return finishWith<StringMap>(viewer_.begin(p.s("target"), p.s(kDescriptor), setup, !setup, p.b(kBiometric)), done,
                                 [](StringMap& m) { return stringsToJson(m); });
  }
  if (method == "viewerAccept") return finishWith(viewer_.accept(p.s("handle"), p.s("offer")), done, text);
  if (method == "viewerReceive") return finishWith(viewer_.receive(p.s("handle"), p.s(kCiphertext)), done, text);
  if (method == "viewerPassword") {
    return viewer_.password(p.s("handle"), p.b("saved"), p.s(kLocale), p.s(kTheme), [done](Result<std::string> r) {
      finishWith<std::string>(std::move(r), done, [](std::string& s) { return base::Json(s); });
    });
  }
  if (method == "viewerAuthenticationStatus") return finishWith(viewer_.authenticationStatus(p.s("handle")), done, text);
  if (method == "viewerForget") {
    const auto o = owner();
    return yes(viewer_.forgetSaved(o[0], o[1], o[2], o[3]));
  }
  if (method == "viewerBiometric") {
    const auto o = owner();
    return viewer_.changeBiometric(o[0], o[1], o[2], o[3], p.b("enabled"), p.s(kLocale),
                                   [done](Result<void> r) { r ? done(base::Json(true)) : done(r.error()); });
  }
  if (method == "viewerEnd") return done(base::Json(viewer_.end(p.s("handle")).value_or(std::string())));
  viewer_.reset();
  done(base::Json(true));
}

void RequestHandler::call(std::string_view method, const Params& p, Completion<base::Json> done) {
  const auto* found = findMethod(method);
  const std::function<base::Json(std::string&)> text = [](std::string& s) { return base::Json(s); };
  const std::function<base::Json(StringMap&)> strings = [](StringMap& m) { return stringsToJson(m); };
  const auto yes = [&](Result<void> r) { return r ? done(base::Json(true)) : done(r.error()); };
  if (found->role == Role::viewer) return callViewer(method, p, std::move(done));
  if (method == "configure") return finishWith(host_.configure(p.s("realm"), p.s("membership"), p.s(kAuthDevice), p.s("token")), done, text);
  if (method == "updateToken") return yes(host_.updateToken(p.s("realm"), p.s("membership"), p.s("token")));
  if (method == "relayHeaders") return finishWith(host_.relayHeaders(), done, strings);
  if (method == "begin") return finishWith(host_.begin(p.s("peer"), p.s("offer"), p.s(kDescriptor)), done, strings);
  if (method == "receive") {
    return host_.receive(p.s("peer"), p.s("handle"), p.s(kCiphertext),
                         [done](Result<StringMap> r) { finishWith<StringMap>(std::move(r), done, [](StringMap& m) { return stringsToJson(m); }); });
  }
  if (method == "response") {
    return finishWith(host_.response(p.s("peer"), p.s("handle"), p.s("requestId"), p.s("body"), p.b("success")), done, text);
  }
  if (method == "status") return done(stringsToJson(host_.status()));
  if (method == "close") {
    host_.close(p.s("peer"));
    return done(base::Json(true));
  }
  if (method == "closeAll") {
    host_.closeAll();
    return done(base::Json(true));
  }
  host_.reset();
  done(base::Json(true));
}

}  // namespace credentials
