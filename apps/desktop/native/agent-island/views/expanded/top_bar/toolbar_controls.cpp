#include "apps/desktop/native/agent-island/views/expanded/top_bar/toolbar_controls.h"

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/expanded/top_bar/toolbar_button.h"
#include "platform/runloop.h"
#include "ui/component.h"

namespace notchbar {

namespace {

constexpr double kButtonGap = 5;
const ui::StateKey<bool> kControlsVisible{"controlsVisible"};

static_assert(ExpandedIslandToolbarControls::width == 3 * ExpandedIslandToolbarButton::size + 2 * kButtonGap);

std::function<void()> sending(const EventSink& sink, const char* type) {
  return [sink, type] {
    if (sink) sink(base::Json{{"type", type}});
  };
}

std::vector<ui::View> buttons(const ExpandedIslandToolbarControls& toolbar) {
  const AgentIslandStrings& s = toolbar.strings;
  const bool on = toolbar.soundEnabled;
  return {
      expandedIslandToolbarButton({on ? "speaker.wave.2.fill" : "speaker.slash.fill", on ? s.muteSound : s.enableSound,
                                   on ? 0.64 : 0.48, sending(toolbar.eventSink, "toggle-sound")}),
      expandedIslandToolbarButton({"gearshape.fill", s.settings, 0.6, sending(toolbar.eventSink, "open-settings")}),
      expandedIslandToolbarButton({"square.and.pencil", s.newMessage, 0.6, sending(toolbar.eventSink, "new-message")}),
  };
}

}  // namespace

ui::View expandedIslandToolbarControls(const ExpandedIslandToolbarControls& toolbar) {
  return ui::component("ExpandedIslandToolbarControls", [toolbar](ui::Component& c) {
    // Fresh state each time the toolbar comes on screen: it starts hidden. The reveal is not
    // called off when the toolbar leaves; it then reaches a state that nothing shows any more.
    const ui::State<bool> visible = c.state(kControlsVisible, false);
    c.onAppear([visible] {
      platform::mainQueue().asyncAfter(platform::seconds(kExpandedIslandToolbarRevealDelay),
                                       [visible] { visible.set(true, ui::Animation::easeOut(0.12)); });
    });
    const bool shown = *visible;
    return ui::hStack(buttons(toolbar), ui::VerticalAlignment::center(), kButtonGap)
        .opacity(shown ? 1 : 0)
        .allowsHitTesting(shown);
  });
}

}  // namespace notchbar
