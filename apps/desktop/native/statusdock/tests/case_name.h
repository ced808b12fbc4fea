#pragma once
// Names table-driven test cases after their `name` field.

#include <gtest/gtest.h>

#include <string>

namespace statusdock::testing {

struct CaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& param) const {
    return param.param.name;
  }
};

}  // namespace statusdock::testing
