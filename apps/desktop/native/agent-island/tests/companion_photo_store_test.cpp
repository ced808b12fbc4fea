// The companions' photo store: strict Base64 only, each distinct text decoded once (a failure
// too), sixteen texts kept before the store starts over, and a photo whose header claims a
// huge picture refused from its header alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/tests/marks_fixtures.h"
#include "apps/desktop/native/agent-island/views/marks/companion_avatar_store.h"

namespace notchbar::testing {
namespace {

// A store whose decoding is the system's, counted.
struct CountingStore {
  int decodes = 0;
  AgentIslandCompanionAvatarStore store{[this](std::string_view bytes) {
    ++decodes;
    return AgentIslandCompanionAvatarStore::decodePhoto(bytes);
  }};
};

TEST(CompanionPhotoStore, OnlyStrictBase64OfAPictureGivesAPhoto) {
  const std::string photo = base64Of(jpegBytes(12, 10));
  struct Case {
    const char* name;
    std::string text;
    bool photo;
  };
  const std::vector<Case> cases{
      {"plain Base64 of a JPEG", photo, true},
      {"a line break inside", photo.substr(0, 16) + "\n" + photo.substr(16), false},
      {"a trailing line break", photo + "\n", false},
      {"a leading blank", " " + photo, false},
      {"a data URL prefix", "data:image/jpeg;base64," + photo, false},
      {"the padding left off", photo.substr(0, photo.find('=')), photo.find('=') == std::string::npos},
      {"the URL alphabet", [&] {
         std::string t = photo;
         for (char& ch : t) ch = ch == '+' ? '-' : ch == '/' ? '_' : ch;
         return t;
       }(), photo.find_first_of("+/") == std::string::npos},
      {"empty", "", false},
      {"Base64 of bytes that are no picture", base64Of("hello, this is text"), false},
      {"Base64 of a truncated JPEG", base64Of(jpegBytes().substr(0, 40)), false},
  };
  for (const Case& c : cases) {
    AgentIslandCompanionAvatarStore store;
    const auto image = store.image(c.text);
    EXPECT_EQ(image.has_value(), c.photo) << c.name;
    if (image) {
      EXPECT_EQ(image->format(), "jpeg") << c.name;
      EXPECT_EQ(image->size(), (ui::Size{12, 10})) << c.name;
    }
  }
}

TEST(CompanionPhotoStore, EachTextIsDecodedOnceAndAFailureIsKeptAsAFailure) {
  CountingStore counted;
  const std::string good = base64Of(jpegBytes());
  const std::string bad = base64Of("no picture");
  const auto first = counted.store.image(good);
  const auto again = counted.store.image(good);
  ASSERT_TRUE(first && again);
  EXPECT_TRUE(first->isSameImage(*again)) << "the very same decoded picture";
  EXPECT_FALSE(counted.store.image(bad));
  EXPECT_FALSE(counted.store.image(bad));
  EXPECT_FALSE(counted.store.image(bad));
  EXPECT_EQ(counted.decodes, 2) << "one decode for each distinct text";
  // Text that is not Base64 never reaches the decoder, and is kept as a failure all the same.
  EXPECT_FALSE(counted.store.image("not base64!"));
  EXPECT_EQ(counted.decodes, 2);
  EXPECT_EQ(counted.store.count(), 3u);
}

TEST(CompanionPhotoStore, ASeventeenthTextEmptiesTheStoreFirst) {
  CountingStore counted;
  std::vector<std::string> texts;
  for (int i = 0; i < 17; ++i) texts.push_back(base64Of("not a picture #" + std::to_string(i)));
  for (int i = 0; i < 16; ++i) counted.store.image(texts[static_cast<std::size_t>(i)]);
  EXPECT_EQ(counted.store.count(), 16u);
  for (int i = 0; i < 16; ++i) counted.store.image(texts[static_cast<std::size_t>(i)]);
  EXPECT_EQ(counted.decodes, 16) << "all sixteen still kept";

  counted.store.image(texts[16]);
  EXPECT_EQ(counted.store.count(), 1u) << "emptied, then the newcomer kept";
  counted.store.image(texts[16]);
  EXPECT_EQ(counted.decodes, 17);
  counted.store.image(texts[0]);
  EXPECT_EQ(counted.decodes, 18) << "an old text is decoded anew";
  EXPECT_EQ(counted.store.count(), 2u);
}

TEST(CompanionPhotoStore, AHeaderClaimingAHugePictureIsRefusedWithoutDecodingIt) {
  // 60000 × 60000 pixels would be 14 GB of pixels; the decoder's cap refuses it from the header,
  // before anything is allocated for the pixels (the sanitizer would stop an allocation so large).
  CountingStore counted;
  const std::string huge = base64Of(jpegClaiming(60000, 60000));
  EXPECT_FALSE(counted.store.image(huge));
  EXPECT_FALSE(counted.store.image(huge));
  EXPECT_EQ(counted.decodes, 1) << "the refusal is kept";
  EXPECT_TRUE(counted.store.image(base64Of(jpegClaiming(8, 8)))) << "the same bytes with an honest header decode";
}

}  // namespace
}  // namespace notchbar::testing
