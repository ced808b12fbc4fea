#pragma once
// Local accounts for a scenario's "accounts" section: a password kept the way the directory
// keeps it, as a salted PBKDF2-HMAC-SHA256 digest, so that no scenario file holds it in the
// clear.

#include <string_view>

#include "base/json.h"

namespace testkit {

// {"salt": hex, "pbkdf2": hex, "iterations": n} with a fresh random salt.
base::Json passwordRecord(std::string_view password);

}  // namespace testkit
