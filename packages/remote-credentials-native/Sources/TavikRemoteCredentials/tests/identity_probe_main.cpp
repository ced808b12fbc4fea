// Test helper: loads (or creates) the identity key of one installation and realm in the
// simulated keychain and prints its thumbprint, or the error's raw value.

#include <cstdio>
#include <string>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_identity.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const auto installation = base::Uuid::parse(argv[1]);
  const auto realm = credentials::identityRealmFromRawValue(argv[2]);
  if (!installation || !realm) return 2;
  const auto key = credentials::loadOrCreateInstallationIdentity(*installation, *realm);
  const std::string line =
      key ? (*key)->publicKey().thumbprint() : std::string(credentials::rawValue(key.error()));
  std::printf("%s\n", line.c_str());
  return 0;
}
