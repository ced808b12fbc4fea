// A program whose simulated desktop has two facets that claim one control command: it must not
// start.

#include "platform/process.h"
#include "platform/sim/desktop.h"

namespace {

class Claimant : public platform::sim::Facet {
 public:
  std::optional<std::string> load(const base::Json& /*section*/) override { return std::nullopt; }
  std::vector<std::string> commands() const override { return {"poke"}; }
};

class FirstClaimant final : public Claimant {
 public:
  std::string_view name() const override { return "first"; }
};
SIMDESK_FACET(FirstClaimant);

class SecondClaimant final : public Claimant {
 public:
  std::string_view name() const override { return "second"; }
};
SIMDESK_FACET(SecondClaimant);

}  // namespace

int main(int argc, char** argv) {
  platform::initProcess(argc, argv);
  return 0;
}
