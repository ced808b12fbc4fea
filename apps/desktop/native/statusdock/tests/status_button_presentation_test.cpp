// What the status button shows of the view, and that it is written only when it changes.
#include <gtest/gtest.h>

#include <map>

#include "apps/desktop/native/statusdock/records.h"
#include "apps/desktop/native/statusdock/status_button_presentation.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"

namespace statusdock {
namespace {

namespace app = platform::app;

// A button that keeps what it is given and counts each write.
class RecordingButton final : public app::StatusButton {
 public:
  void setImage(app::ImageRef image) override { image_ = std::move(image), ++writes["image"]; }
  app::ImageRef image() const override { return image_; }
  void setAttributedTitle(app::AttributedTitle title) override { title_ = std::move(title), ++writes["title"]; }
  app::AttributedTitle attributedTitle() const override { return title_; }
  void setImagePosition(app::ImagePosition position) override { position_ = position, ++writes["position"]; }
  app::ImagePosition imagePosition() const override { return position_; }
  void setToolTip(std::optional<std::string> toolTip) override { toolTip_ = std::move(toolTip), ++writes["toolTip"]; }
  std::optional<std::string> toolTip() const override { return toolTip_; }
  void setAccessibilityLabel(std::optional<std::string> label) override { label_ = std::move(label), ++writes["label"]; }
  std::optional<std::string> accessibilityLabel() const override { return label_; }
  void highlight(bool) override {}
  bool isHighlighted() const override { return false; }
  void setAction(std::function<void()>, app::EventTypeMask) override {}
  std::optional<std::uint32_t> windowNumber() const override { return std::nullopt; }
  std::optional<platform::Rect> frameInScreen() const override { return std::nullopt; }
  app::Appearance effectiveAppearance() const override { return appearance; }
  void observeAppearance(std::function<void(app::Appearance)>) override {}

  app::Appearance appearance = app::Appearance::light;
  std::map<std::string, int> writes;

 private:
  app::ImageRef image_;
  app::AttributedTitle title_;
  app::ImagePosition position_ = app::ImagePosition::imageLeading;
  std::optional<std::string> toolTip_ = std::string("stale");
  std::optional<std::string> label_;
};

MBView viewWith(base::Json changes) {
  base::Json json = testing::validViewJson();
  json.merge_patch(changes);
  std::string error;
  auto view = MBView::fromJson(json, error);
  EXPECT_TRUE(view) << error;
  return *view;
}

class Presentation : public ::testing::Test {
 protected:
  void present(const std::optional<MBView>& view) { StatusButtonPresentation::update(button, view, logos, "Tavik"); }

  Logos logos{HostBrand::Values{"Tavik", nullptr}};
  RecordingButton button;
};

TEST_F(Presentation, WithoutAViewThePlainIconAloneLabelledWithTheBrand) {
  present(std::nullopt);
  EXPECT_EQ(button.image(), logos.statusIcon(false, false));
  EXPECT_EQ(button.attributedTitle(), app::AttributedTitle{});
  EXPECT_EQ(button.imagePosition(), app::ImagePosition::imageOnly);
  EXPECT_EQ(button.accessibilityLabel(), "Tavik");
  EXPECT_EQ(button.toolTip(), std::nullopt);
}

TEST_F(Presentation, ATitleFollowsTheIconAfterAThinSpaceInMonospacedDigits) {
  const MBView view = viewWith({{"statusTextByMode", {{"today", "$4.20"}}}, {"settings", {{"statusText", "today"}}}});
  ASSERT_EQ(view.statusTitle(), "$4.20");
  present(view);
  EXPECT_EQ(button.attributedTitle(),
            (app::AttributedTitle{"\u2009$4.20", app::TitleAttributes{.fontSize = 13, .monospacedDigits = true,
                                                                       .baselineOffset = 0}}));
  EXPECT_EQ(button.imagePosition(), app::ImagePosition::imageLeading);
  EXPECT_EQ(button.accessibilityLabel(), "Tavik, $4.20");
  EXPECT_EQ(button.toolTip(), "All good");

  // The title going empty takes the attributes with it and leaves the image alone.
  present(viewWith({{"settings", {{"statusText", "icon"}}}}));
  EXPECT_EQ(button.attributedTitle(), app::AttributedTitle{});
  EXPECT_EQ(button.imagePosition(), app::ImagePosition::imageOnly);
  EXPECT_EQ(button.accessibilityLabel(), "Tavik");
}

TEST_F(Presentation, RemoteControlAndTheMenuBarChooseTheIcon) {
  present(viewWith({{"remotelyControlled", true}}));
  EXPECT_EQ(button.image(), logos.statusIcon(false, true));
  present(viewWith({{"remotelyControlled", false}}));
  EXPECT_EQ(button.image(), logos.statusIcon(false, false));

  button.appearance = app::Appearance::dark;
  StatusButtonPresentation::updateIcon(button, true, logos);
  EXPECT_EQ(button.image(), logos.statusIcon(true, true));
}

TEST_F(Presentation, TheSameViewTwiceWritesNothingTheSecondTime) {
  const MBView view = viewWith({{"remotelyControlled", true}});
  present(view);
  const auto writes = button.writes;
  present(view);
  EXPECT_EQ(button.writes, writes);
  StatusButtonPresentation::updateIcon(button, true, logos);
  EXPECT_EQ(button.writes, writes);
}

TEST_F(Presentation, AMissingIconClearsTheImage) {
  Logos iconless(HostBrand::Values{"Acme", nullptr});
  present(std::nullopt);
  ASSERT_NE(button.image(), nullptr);
  StatusButtonPresentation::update(button, std::nullopt, iconless, "Acme");
  EXPECT_EQ(button.image(), nullptr);
  EXPECT_EQ(button.accessibilityLabel(), "Acme");
}

}  // namespace
}  // namespace statusdock
