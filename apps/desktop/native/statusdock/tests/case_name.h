#pragma once
// Names table-driven test cases after their `name` field, and prints them so.

#include "testkit/case_name.h"

namespace statusdock::testing {

using testkit::CaseName;

}  // namespace statusdock::testing

namespace statusdock {
namespace {
// Every case table lives in its test file's unnamed namespace, which is this one: the printer
// is found there.
using testkit::PrintTo;
}  // namespace
}  // namespace statusdock
