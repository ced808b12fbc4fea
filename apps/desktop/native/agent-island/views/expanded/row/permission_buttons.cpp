#include "apps/desktop/native/agent-island/views/expanded/row/permission_buttons.h"

#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/row/leading_frame.h"
#include "apps/desktop/native/agent-island/views/hover_state.h"
#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace notchbar {
namespace {

// A symbol and a one-line label in a capsule that grows with the label rather than wrap it.
ui::View capsuleLabel(const std::string& symbol, const std::string& label, double spacing, double padding,
                      double height, ui::Color foreground, ui::Color background) {
  return ui::hStack({ui::symbol(symbol).font(ui::Font::system(9, ui::FontWeight::bold)),
                     ui::text(label, {.lineLimit = 1}).font(ui::Font::system(11, ui::FontWeight::medium))},
                    ui::VerticalAlignment::center(), spacing)
      .foregroundColor(foreground)
      .fixedSize(true, false)
      .padding(ui::EdgeInsets::horizontal(padding))
      .frame(std::nullopt, height)
      .background(ui::fillRect(background))
      .clipShape(ui::Shape::capsule());
}

}  // namespace

ui::View permissionActionButton(const PermissionActionButton& button) {
  return ui::component("PermissionActionButton", [button](ui::Component& c) {
    const ui::State<bool> hovered = c.state(kIsHovered, false);
    const bool primary = button.role == PermissionActionButton::Role::primary;
    const ui::Color foreground = primary ? agentIslandBlue.opacity(0.98) : ui::Color::white(1, 0.76);
    const ui::Color background = primary ? agentIslandBlue.opacity(*hovered ? 0.24 : 0.16)
                                         : ui::Color::white(1, *hovered ? 0.16 : 0.08);
    ui::View label = capsuleLabel(button.systemImage, button.label, 5, 9, 24, foreground, background);
    // Its own hover lands at once, even while the card around it eases into its own.
    return ui::button(button.action, [label](bool) { return label; })
        .animation(std::nullopt, *hovered)
        .onHover([hovered](bool inside) { hovered.set(inside); });
  });
}

ui::View permissionApprovalActions(const PermissionApprovalActions& actions) {
  const auto decide = [onAction = actions.onAction](const char* decision) {
    return [onAction, decision] {
      if (onAction) onAction(decision);
    };
  };
  using Role = PermissionActionButton::Role;
  std::vector<ui::View> items{
      permissionActionButton({actions.strings.deny, "xmark", Role::secondary, decide(kPermissionDeny)}),
      ui::spacer(4)};
  if (actions.action.canAllowForSession) {
    items.push_back(permissionActionButton({actions.strings.alwaysAllowForSession, "checkmark.seal", Role::secondary,
                                            decide(kPermissionAllowForSession)}));
  }
  items.push_back(permissionActionButton({actions.strings.allowOnce, "checkmark", Role::primary, decide(kPermissionAllow)}));
  return ui::hStack(std::move(items), ui::VerticalAlignment::center(), 7)
      .frame(leadingFillingFrame());
}

ui::View interactionInlineButton(const InteractionInlineButton& button) {
  ui::View label = capsuleLabel("arrowshape.turn.up.right.fill", button.label, 4, 8, 22, agentIslandBlue.opacity(0.98),
                                agentIslandBlue.opacity(0.16));
  return ui::button(button.action, [label](bool) { return label; }).layoutPriority(2);
}

}  // namespace notchbar
