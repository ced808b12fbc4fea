// The lazy text provider on its own: what it hands out for each type and what it records.

#include <gtest/gtest.h>

#include "apps/desktop/native/typewright/pasteboard_snapshot.h"

namespace typewright {
namespace {

namespace pb = platform::pasteboard;

TEST(LazyTextProvider, RecordsEveryRequestInOrderBeforeAnsweringIt) {
  LazyTextProvider provider("caf\xc3\xa9");
  EXPECT_FALSE(provider.hasRequestedTypes());
  pb::Item first;
  provider.provideData(first, pb::kTypeString);
  EXPECT_TRUE(provider.hasRequestedTypes());
  pb::Item second;
  provider.provideData(second, pb::kTypeString);
  provider.provideData(second, "public.html");
  EXPECT_EQ(provider.requestedTypesSnapshot(),
            (std::vector<std::string>{"public.utf8-plain-text", "public.utf8-plain-text", "public.html"}));
  EXPECT_EQ(first.data(pb::kTypeString), "caf\xc3\xa9");
  // Any other type gets the text's UTF-8 bytes under that type.
  EXPECT_EQ(second.data("public.html"), "caf\xc3\xa9");
}

TEST(LazyTextProvider, AnEmptyTextIsHandedOutEmptyAndStillRecorded) {
  LazyTextProvider provider("");
  pb::Item item;
  provider.provideData(item, pb::kTypeString);
  EXPECT_EQ(item.data(pb::kTypeString), "");
  EXPECT_TRUE(provider.hasRequestedTypes());
}

}  // namespace
}  // namespace typewright
