#include "apps/desktop/native/typewright/helper_error.h"

namespace typewright {

std::string HelperError::description() const {
  switch (kind_) {
    case Kind::missingValue:
      return "Missing value for " + payload_;
    case Kind::invalidArgument:
    case Kind::commandFailed:
      return payload_;
    case Kind::accessibilityNotTrusted:
      return "Accessibility permission is not granted";
    case Kind::targetNotFound:
      return "Could not identify the target app for voice input.";
  }
  return payload_;
}

}  // namespace typewright
