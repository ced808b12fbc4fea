// What each host line asks for, and the arguments.
#include <gtest/gtest.h>

#include "apps/desktop/native/statusdock/host_brand.h"
#include "apps/desktop/native/statusdock/host_protocol.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"

namespace statusdock {
namespace {

TEST(HostProtocol, EachTypeHasItsEffectAndOthersNone) {
  const std::string view = testing::validViewJson().dump();
  EXPECT_EQ(interpretLine(R"({"type":"update","view":)" + view + "}").kind, LineEffect::Kind::update);
  EXPECT_EQ(interpretLine(R"({"type":"update"})").kind, LineEffect::Kind::none);
  EXPECT_EQ(interpretLine(R"({"type":"update","view":null})").kind, LineEffect::Kind::none);
  EXPECT_EQ(interpretLine(R"({"type":"open"})").kind, LineEffect::Kind::open);
  EXPECT_EQ(interpretLine(R"({"type":"shutdown","extra":1})").kind, LineEffect::Kind::shutdown);
  EXPECT_EQ(interpretLine(R"({"type":"Open"})").kind, LineEffect::Kind::none);
  EXPECT_EQ(interpretLine(R"({"type":"other","view":)" + view + "}").kind, LineEffect::Kind::none);
}

TEST(HostProtocol, UndecodableLinesBecomeErrorsWithTheFixedPrefix) {
  for (const char* line : {"", "{", R"({"view":null})", R"({"type":"open","view":{}})",
                           R"({"type":"shutdown","view":[]})", "\xFF"}) {
    const LineEffect effect = interpretLine(line);
    EXPECT_EQ(effect.kind, LineEffect::Kind::error) << line;
    EXPECT_TRUE(effect.errorMessage.starts_with("Could not decode menu bar update: ")) << line;
  }
  EXPECT_EQ(interpretLine(R"({"type":"open","view":{}})").errorMessage,
            "Could not decode menu bar update: view: locale: missing");
}

TEST(Arguments, PreviewPathFollowsTheFirstPreviewFlag) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(previewPath(Args{"statusdock"}), std::nullopt);
  EXPECT_EQ(previewPath(Args{"statusdock", "--preview"}), std::nullopt);
  EXPECT_EQ(previewPath(Args{"statusdock", "--preview", "v.json", "--preview", "w"}), "v.json");
  EXPECT_EQ(previewPath(Args{"statusdock", "--short", "--preview", "--preview"}), "--preview");
  EXPECT_EQ(previewPath(Args{"--preview", "x"}), "x");
}

TEST(HostBrand, NameComesFromTheEnvironmentWhenSetEvenEmpty) {
  EXPECT_EQ(HostBrand::nameFrom(nullptr), "Tavik");
  EXPECT_EQ(HostBrand::nameFrom(""), "");
  EXPECT_EQ(HostBrand::nameFrom("Acme"), "Acme");
}

}  // namespace
}  // namespace statusdock
