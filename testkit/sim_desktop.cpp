#include "testkit/sim_desktop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/sim/desktop.h"

namespace testkit {
namespace {

platform::sim::Facet& facetNamed(std::string_view name) {
  auto* facet = platform::sim::Desktop::instance().facetByName(name);
  if (facet == nullptr) throw std::invalid_argument("no facet named " + std::string(name));
  return *facet;
}

}  // namespace

base::Json simRequest(const base::Json& request) { return platform::sim::Desktop::instance().control(request); }

std::vector<base::Json> simLog() { return platform::sim::Desktop::instance().logEntries(); }

base::Json simSet(std::string_view facet, base::Json fields) {
  fields["cmd"] = "set";
  fields["facet"] = std::string(facet);
  base::Json reply = simRequest(fields);
  EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
  return reply;
}

base::Json simDefault(std::string_view facet) { return facetNamed(facet).defaultScenario(); }

void simRestoreDefaults(std::initializer_list<std::string_view> facets) {
  auto& desktop = platform::sim::Desktop::instance();
  auto lock = desktop.lock();
  for (const auto name : facets) {
    auto& facet = facetNamed(name);
    if (const auto error = facet.load(facet.defaultScenario())) ADD_FAILURE() << name << ": " << *error;
  }
}

}  // namespace testkit
