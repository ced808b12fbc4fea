// The fixed order of deskhand's argument tests.

#include <gtest/gtest.h>

#include "apps/desktop/native/deskhand/mode_table.h"

namespace deskhand {
namespace {

struct Case {
  std::vector<std::string> args;  // after the program path
  Mode mode;
};

TEST(ModeTable, TheFirstMatchingTestDecides) {
  const std::vector<Case> cases = {
      {{}, Mode::inputStream},
      {{"--unknown"}, Mode::inputStream},
      {{"--clipboard-counter"}, Mode::clipboardCounter},
      {{"--clipboard-counter", "--check"}, Mode::check},
      {{"--clipboard-counter", "x"}, Mode::inputStream},
      {{"--clipboard-version"}, Mode::clipboardVersion},
      {{"--clipboard-content-version"}, Mode::clipboardContentVersion},
      {{"--clipboard-version", "x"}, Mode::inputStream},
      {{"--clipboard-selection"}, Mode::clipboardSelection},
      {{"--clipboard-content-selection"}, Mode::clipboardContentSelection},
      {{"--display-modes"}, Mode::inputStream},
      {{"--display-modes", "1"}, Mode::displayModes},
      {{"--display-modes", "1", "--check"}, Mode::displayModes},
      {{"--display-mode", "1", "2"}, Mode::displayModes},
      {{"--display-mode", "1"}, Mode::displayModes},
      {{"--check"}, Mode::check},
      {{"--handoff", "--check"}, Mode::check},
      {{"--request-permission", "--check"}, Mode::check},
      {{"--lock-state", "--check"}, Mode::check},
      {{"x", "--clipboard-counter", "--check"}, Mode::check},
      {{"--handoff-qr"}, Mode::handoffQr},
      {{"--handoff-qr", "--lock-state"}, Mode::lockState},
      {{"--lock-state"}, Mode::lockState},
      {{"a", "b", "--lock-state"}, Mode::lockState},
      {{"--request-permission", "--lock-state"}, Mode::lockState},
      {{"--request-permission"}, Mode::requestPermission},
      {{"--window", "1", "--request-permission"}, Mode::requestPermission},
      {{"--lock-screen"}, Mode::lockScreen},
      {{"--lock-screen", "x"}, Mode::inputStream},
      {{"--handoff"}, Mode::handoff},
      {{"--handoff", "x"}, Mode::inputStream},
      {{"--privacy-input"}, Mode::privacyInput},
      {{"--away-guard"}, Mode::awayGuard},
      {{"--away-guard", "--privacy-input"}, Mode::inputStream},
      {{"--window", "5", "6"}, Mode::window},
      {{"--window", "5"}, Mode::inputStream},
      {{"--window", "5", "6", "7"}, Mode::inputStream},
      {{"--CHECK"}, Mode::inputStream},
      {{"--check=1"}, Mode::inputStream},
      {{"-check"}, Mode::inputStream},
      {{"--handoff --check"}, Mode::inputStream},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{"/path/deskhand"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(modeName(selectMode(argv)), modeName(c.mode)) << ::testing::PrintToString(c.args);
  }
}

TEST(ModeTable, WhereEachModeSitsAgainstTheStateAndTheGate) {
  for (Mode m : {Mode::clipboardCounter, Mode::clipboardVersion, Mode::clipboardContentVersion,
                 Mode::clipboardSelection, Mode::clipboardContentSelection, Mode::displayModes}) {
    EXPECT_TRUE(comesBeforeRunWideState(m)) << modeName(m);
    EXPECT_FALSE(isBehindTrustGate(m)) << modeName(m);
  }
  for (Mode m : {Mode::check, Mode::handoffQr, Mode::lockState, Mode::requestPermission, Mode::lockScreen}) {
    EXPECT_FALSE(comesBeforeRunWideState(m)) << modeName(m);
    EXPECT_FALSE(isBehindTrustGate(m)) << modeName(m);
  }
  for (Mode m : {Mode::handoff, Mode::privacyInput, Mode::awayGuard, Mode::window, Mode::inputStream}) {
    EXPECT_FALSE(comesBeforeRunWideState(m)) << modeName(m);
    EXPECT_TRUE(isBehindTrustGate(m)) << modeName(m);
  }
}

TEST(ModeTable, WindowArgumentsAreWholePositiveDecimals) {
  struct WindowCase {
    const char* window;
    const char* pid;
    std::optional<HandoffConfine> target;
  };
  for (const WindowCase& c : {
           WindowCase{"1", "1", HandoffConfine{1, 1}},
           WindowCase{"4294967295", "2147483647", HandoffConfine{4294967295u, 2147483647}},
           WindowCase{"+7", "007", HandoffConfine{7, 7}},
           WindowCase{"0", "1", std::nullopt},
           WindowCase{"1", "0", std::nullopt},
           WindowCase{"1", "-5", std::nullopt},
           WindowCase{"-1", "5", std::nullopt},
           WindowCase{"4294967296", "5", std::nullopt},
           WindowCase{"1", "2147483648", std::nullopt},
           WindowCase{"abc", "5", std::nullopt},
           WindowCase{" 1", "5", std::nullopt},
           WindowCase{"1 ", "5", std::nullopt},
           WindowCase{"1", "5x", std::nullopt},
           WindowCase{"", "5", std::nullopt},
           WindowCase{"0x10", "5", std::nullopt},
       }) {
    EXPECT_EQ(parseWindowTarget(c.window, c.pid), c.target) << c.window << " " << c.pid;
  }
}

}  // namespace
}  // namespace deskhand
