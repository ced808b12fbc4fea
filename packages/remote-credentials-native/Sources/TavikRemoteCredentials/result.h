#pragma once
// The outcome of a credential operation: a value or the CredentialError that stopped it.
// Errors travel as values; nothing in the credential library throws.

#include <utility>
#include <variant>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_error.h"

namespace credentials {

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(CredentialError error) : state_(std::in_place_index<1>, error) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Only valid when ok().
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  // Only valid when !ok().
  CredentialError error() const { return std::get<1>(state_); }

 private:
  std::variant<T, CredentialError> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(CredentialError error) : error_(error), failed_(true) {}  // NOLINT

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  CredentialError error() const { return error_; }

 private:
  CredentialError error_ = CredentialError::unavailable;
  bool failed_ = false;
};

}  // namespace credentials
