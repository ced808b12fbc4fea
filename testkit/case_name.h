#pragma once
// Readable names for the cases of parameterised tests. Without them GoogleTest shows a case as
// a dump of its bytes in every test name and failure message. A case with a `name` prints as
// that name once its namespace takes the printer:
//
//   using testkit::PrintTo;
//   INSTANTIATE_TEST_SUITE_P(Texts, Parse, ::testing::Values(Case{"Empty", ""}, ...), testkit::CaseName());

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace testkit {

template <class Case>
concept NamedCase = requires(const Case& c) {
  { c.name } -> std::convertible_to<std::string_view>;
};

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* out) {
  *out << std::string_view(c.name);
}

// Names each instance after its case. Test names hold letters, digits and underscores only, so
// every other character becomes an underscore.
struct CaseName {
  template <NamedCase Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name(std::string_view(info.param.name));
    for (char& c : name) {
      const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      if (!allowed) c = '_';
    }
    return name;
  }
};

}  // namespace testkit
