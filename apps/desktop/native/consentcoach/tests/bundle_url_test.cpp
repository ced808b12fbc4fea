// The bundle path made into the directory file URL that the drag offers.

#include <gtest/gtest.h>

#include <string>

#include "apps/desktop/native/consentcoach/bundle_url.h"
#include "testkit/case_name.h"
#include "testkit/temp_dir.h"

namespace consentcoach {
namespace {

using testkit::PrintTo;

struct UrlCase {
  std::string name;
  std::string path;
  std::string expected;
};

const UrlCase kUrls[] = {
    {"Absolute", "/Applications/Operilo.app", "file:///Applications/Operilo.app/"},
    {"AlreadyADirectory", "/Applications/Operilo.app/", "file:///Applications/Operilo.app/"},
    {"RelativeToTheWorkingDirectory", "build/Operilo.app", "file:///work/tree/build/Operilo.app/"},
    {"SpacesAndPercentEscaped", "/Users/a b/100%/Operilo.app", "file:///Users/a%20b/100%25/Operilo.app/"},
    {"NonAsciiAsUtf8Bytes", "/Users/zoë/Operilo.app", "file:///Users/zo%C3%AB/Operilo.app/"},
    {"QueryAndFragmentCharactersStayInThePath", "/tmp/a?b#c/Operilo.app", "file:///tmp/a%3Fb%23c/Operilo.app/"},
};

class BundleUrl : public testing::TestWithParam<UrlCase> {};

TEST_P(BundleUrl, IsTheDirectoryFileUrlOfThePath) {
  EXPECT_EQ(directoryFileUrl(GetParam().path, "/work/tree"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(BundleUrl, BundleUrl, testing::ValuesIn(kUrls), testkit::CaseName());

TEST(BundleUrl, AnyFileAtThePathCountsAndNothingElse) {
  testkit::TempDir dir;
  const auto file = dir.write("Operilo.app", "not a bundle");
  EXPECT_TRUE(fileExists(dir.path()));
  EXPECT_TRUE(fileExists(file));
  EXPECT_FALSE(fileExists(dir.path() + "/Missing.app"));
  EXPECT_FALSE(fileExists(""));
}

}  // namespace
}  // namespace consentcoach
