#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"

namespace credentials {

std::string lowercaseUuidText(const base::Uuid& uuid) {
  std::string text = uuid.toString();
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string newIdentityID() { return lowercaseUuidText(base::Uuid::random()); }

bool validIdentityID(std::string_view value) {
  const auto parsed = base::Uuid::parse(value);
  if (!parsed || lowercaseUuidText(*parsed) != value) return false;
  if (value[14] != '4') return false;
  return std::string_view("89ab").find(value[19]) != std::string_view::npos;
}

}  // namespace credentials
