#pragma once
// Local authentication: a context that asks the user to prove, with the enrolled fingers, that
// they own this machine. One context evaluates a policy at a time; invalidating it cancels
// what it is evaluating and every later evaluation.
//
// Error codes are the system's own numbers, since programs map some of them (the cancels)
// differently from the rest.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::biometry {

enum class Policy { deviceOwnerAuthenticationWithBiometrics };

enum class ErrorCode : int {
  authenticationFailed = -1,
  userCancel = -2,
  userFallback = -3,
  systemCancel = -4,
  passcodeNotSet = -5,
  biometryNotAvailable = -6,
  biometryNotEnrolled = -7,
  biometryLockout = -8,
  appCancel = -9,
  invalidContext = -10,
};

// None: the evaluation succeeded.
using Outcome = std::optional<ErrorCode>;

class Context {
 public:
  static std::shared_ptr<Context> create();
  virtual ~Context() = default;

  // None when the policy can be evaluated now; else why not.
  virtual Outcome canEvaluatePolicy(Policy policy) = 0;
  // The reason an evaluation started without one of its own shows.
  virtual void setLocalizedReason(std::string reason) = 0;
  virtual std::string localizedReason() const = 0;
  // Shows the prompt with `reason` and waits for the user. Blocks the calling thread, so never
  // call it on the main thread.
  virtual Outcome evaluatePolicy(Policy policy, const std::string& reason) = 0;
  // The same, without blocking: `reply` runs on the main queue.
  virtual void evaluatePolicy(Policy policy, std::string reason, std::function<void(Outcome)> reply) = 0;
  // Cancels the running evaluation (appCancel) and makes every later one fail with
  // invalidContext.
  virtual void invalidate() = 0;
};

}  // namespace platform::biometry
