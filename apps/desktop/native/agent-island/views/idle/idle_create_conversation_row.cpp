#include "apps/desktop/native/agent-island/views/idle/idle_create_conversation_row.h"

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/hover_state.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace notchbar {

namespace {

// A value while hovered, another otherwise.
struct Hovered {
  bool over;
  double operator()(double hovered, double rest) const { return over ? hovered : rest; }
};

ui::View oneLine(const std::string& text, ui::Font font, double opacity) {
  ui::TextStyle style;
  style.lineLimit = 1;
  style.truncation = ui::TruncationMode::tail;
  return ui::text({ui::TextRun{text, font, std::nullopt}}, style).foregroundColor(ui::Color::white(1, opacity));
}

ui::View conversationCard(const AgentIslandStrings& strings, Hovered h) {
  const ui::Font mono = ui::Font::system(12, ui::FontWeight::bold, ui::FontDesign::monospaced);
  ui::View disc = ui::zStack({ui::fill(ui::Shape::circle(), ui::Color::white(1, h(0.13, 0.075))),
                              ui::symbol("plus")
                                  .font(ui::Font::system(12, ui::FontWeight::semibold))
                                  .foregroundColor(ui::Color::white(1, h(0.78, 0.58)))})
                      .frame(28, 28);
  ui::View texts =
      ui::vStack({oneLine(strings.newConversationTitle, mono, h(0.88, 0.76)),
                  oneLine(strings.newConversationHint,
                          ui::Font::system(10, ui::FontWeight::regular, ui::FontDesign::monospaced), h(0.5, 0.36))},
                 ui::HorizontalAlignment::leading(), 4)
          .layoutPriority(1);  // the texts take what they need before the spacer grows
  ui::View arrow = ui::symbol("arrow.up.right")
                       .font(ui::Font::system(10, ui::FontWeight::semibold))
                       .foregroundColor(ui::Color::white(1, h(0.48, 0.28)));
  ui::FlexibleFrame wide;
  wide.maxWidth = ui::kInfinity;
  wide.minHeight = kExpandedIslandMultiRowHeight;
  wide.alignment = ui::Alignment::leading();
  const ui::Shape outline = ui::Shape::roundedRectangle(12, ui::CornerStyle::continuous);
  return ui::hStack({std::move(disc), std::move(texts), ui::spacer(8), std::move(arrow)}, ui::VerticalAlignment::center(), 10)
      .frame(wide)
      .padding(ui::EdgeInsets::horizontal(14))
      .background(ui::fill(outline, ui::Color::white(1, h(0.085, 0.045)))
                      .overlay(ui::stroke(outline, ui::Color::white(1, h(0.14, 0.045)))))
      .contentShape(outline);
}

}  // namespace

ui::View idleCreateConversationRow(const IdleCreateConversationRow& row) {
  return ui::component("IdleCreateConversationRow", [row](ui::Component& c) {
    const ui::State<bool> hovered = c.state(kIsHovered, false);
    ui::View face = conversationCard(row.strings, Hovered{*hovered}).animation(kHoverAnimation, *hovered);
    // A plain button: pressing shows nothing of its own, and only the card's outline takes the
    // click.
    return face.onTap(row.action)
        .accessibilityLabel(row.strings.newConversationTitle)
        .accessibilityHint(row.strings.newConversationHint)
        .onHover([hovered](bool inside) { hovered.set(inside); });
  });
}

}  // namespace notchbar
