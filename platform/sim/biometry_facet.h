#pragma once
// The biometry facet: the machine's fingerprint reader and its Secure Enclave. The scenario
// says whether they exist and whether fingers are enrolled, and scripts what the user does at
// each prompt; the durable state keeps the Secure Enclave's own secret (so its keys restore
// on this simulated machine only) and the generation of the enrolled set (so a key bound to
// it dies when the set changes).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "base/secret_bytes.h"
#include "platform/biometry.h"
#include "platform/clock.h"
#include "platform/sim/desktop.h"

namespace platform::sim {

class BiometryFacet : public Facet {
 public:
  std::string_view name() const override { return "biometry"; }
  base::Json defaultScenario() const override;
  std::optional<std::string> load(const base::Json& section) override;
  void restore(const base::Json& saved) override;
  base::Json save() const override;
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;
  std::vector<std::string> commands() const override { return {"enrol"}; }
  base::Json command(std::string_view cmd, const base::Json& request) override;

  // What a context can do now (none: it can evaluate).
  biometry::Outcome canEvaluate();
  // One prompt, from showing to the user's answer; blocks. `cancelled` is read under the
  // prompt lock and makes the prompt end with appCancel once set (see wake()).
  biometry::Outcome prompt(std::uint64_t context, const std::string& reason, const bool& cancelled);
  // Wakes waiting prompts to look at their cancel flags again.
  void wake();
  std::mutex& promptMutex() { return promptMutex_; }

  bool secureEnclaveAvailable();
  // The Secure Enclave's secret, made on first use and kept in the durable state.
  std::optional<base::SecretBytes> machineKey();
  std::uint64_t enrolment();

 private:
  struct Scripted {
    biometry::Outcome outcome;
    std::string name;
    double after = 0;  // seconds on the platform clock before the answer
  };
  std::optional<std::string> applyConfig(const base::Json& section);

  bool available_ = true;
  bool enrolled_ = true;
  bool secureEnclave_ = true;
  std::optional<base::SecretBytes> machineKey_;
  std::uint64_t enrolment_ = 1;

  // Guards the script and the prompts shown; taken after the world lock, never before it.
  mutable std::mutex promptMutex_;
  std::condition_variable changed_;
  std::deque<Scripted> script_;
  std::deque<std::pair<std::uint64_t, std::string>> showing_;
};

}  // namespace platform::sim
