#pragma once
// Operations that wait (for the login window, for a timer) finish later on the main queue and
// hand their outcome to a completion; everything else returns its Result at once.

#include <functional>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

template <class T>
using Completion = std::function<void(Result<T>)>;

}  // namespace credentials
