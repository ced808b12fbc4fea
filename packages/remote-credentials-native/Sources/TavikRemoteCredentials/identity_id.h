#pragma once
// Identifiers keyward makes are random UUIDs in canonical lower-case text; identifiers a peer
// chooses (request ids, offer nonces) are accepted only in exactly that form.

#include <string>
#include <string_view>

#include "base/uuid.h"

namespace credentials {

// The standard text of a UUID in lower case.
std::string lowercaseUuidText(const base::Uuid& uuid);
// Lower-case text of a fresh random (version 4) UUID.
std::string newIdentityID();

// True exactly for a canonical lower-case version-4 UUID text (the variant digit one of 8, 9,
// a, b). Never fails.
bool validIdentityID(std::string_view value);

}  // namespace credentials
