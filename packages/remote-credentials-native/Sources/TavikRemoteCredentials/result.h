#pragma once
// The outcome of a credential operation: a value or the failure that stopped it. Errors travel
// as values; nothing in the credential library throws.

#include <utility>
#include <variant>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_error.h"

namespace credentials {

// Why an operation stopped: one of the CredentialErrors, or a stored JSON record that its
// decoder refused. A decoder's error is not a CredentialError: it is passed on unchanged, and
// whoever answers in CredentialErrors decides what it means there (a reply to the host
// application reports it as unavailable).
class Failure {
 public:
  Failure(CredentialError error) : error_(error) {}  // NOLINT: implicit by design
  static Failure decoding() { return Failure(CredentialError::unavailable, true); }

  bool isDecoding() const { return decoding_; }
  // The CredentialError; unavailable for a decoder's error, as a reply reports it.
  CredentialError error() const { return error_; }

 private:
  Failure(CredentialError error, bool decoding) : error_(error), decoding_(decoding) {}

  CredentialError error_;
  bool decoding_ = false;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(CredentialError error) : state_(std::in_place_index<1>, error) {}  // NOLINT
  Result(Failure failure) : state_(std::in_place_index<1>, failure) {}  // NOLINT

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
  CredentialError error() const { return failure().error(); }
  Failure failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(CredentialError error) : failure_(error), failed_(true) {}  // NOLINT
  Result(Failure failure) : failure_(failure), failed_(true) {}  // NOLINT

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  CredentialError error() const { return failure_.error(); }
  Failure failure() const { return failure_; }

 private:
  Failure failure_ = CredentialError::unavailable;
  bool failed_ = false;
};

}  // namespace credentials
