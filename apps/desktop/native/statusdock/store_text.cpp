// Text lookup: the host's strings by key, with plural choice and placeholder filling.
#include <cstdint>

#include "apps/desktop/native/statusdock/store.h"
#include "base/decimal.h"

namespace statusdock {

std::string MenubarStore::s(const std::string& key) const {
  const auto& table = strings();
  auto it = table.find(key);
  return it == table.end() ? key : it->second;
}

std::string MenubarStore::s(const std::string& key, const Variables& variables) const {
  std::string lookup = key;
  if (auto n = variables.find("n"); n != variables.end()) {
    if (auto number = base::parseDecimal<std::int64_t>(n->second)) {
      std::string plural = key + (*number == 1 ? "_one" : "_other");
      if (strings().contains(plural)) lookup = std::move(plural);
    }
  }
  // The same filling as Fmt's templates: entry after entry, literal and case-sensitive.
  return Fmt::fillTemplate(s(lookup), variables);
}

}  // namespace statusdock
