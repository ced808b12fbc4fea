#pragma once
// The random source of the panel's motion (slosh profiles, nudge directions). Each view owns
// one, seeded from the system; tests seed it themselves.

#include <cmath>
#include <cstdint>
#include <random>

namespace statusdock::panel {

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}
  static Dice fromSystem() { return Dice((std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}()); }

  // Uniform over the closed range [lo, hi].
  double uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, std::nextafter(hi, hi + 1))(engine_);
  }
  // +1 or -1 with equal chance.
  double sign() { return std::bernoulli_distribution(0.5)(engine_) ? 1.0 : -1.0; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace statusdock::panel
