#include "apps/desktop/native/agent-island/views/marks/companion_avatar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "apps/desktop/native/agent-island/views/marks/breathing.h"
#include "apps/desktop/native/agent-island/views/marks/companion_avatar_store.h"
#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"
#include "apps/desktop/native/agent-island/views/marks/status_dot.h"
#include "ui/component.h"
#include "ui/font.h"
#include "ui/image.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace notchbar {
namespace {

constexpr std::size_t kMostMembers = 5;

const ui::StateKey<bool> kIsBreathing{"isBreathing"};

double memberScale(std::size_t shown) {
  if (shown <= 3) return 0.6;
  if (shown == 4) return 0.55;
  return 0.5;
}

ui::View groupMember(const AgentIslandCompanion& companion, const GroupAvatarPlacement& p, std::size_t i) {
  ui::StrokeStyle ring;
  ring.lineWidth = p.ringWidth;
  return companionAvatar(companion, p.memberSide)
      .overlay(ui::stroke(ui::Shape::circle(), ui::Color::black(), ring))
      .offset(p.offsets[i].x, p.offsets[i].y);
}

// The small disc at the foot of a status avatar for what waits on the person; none otherwise.
std::optional<ui::Color> badgeColor(const AgentIslandSession& session) {
  if (session.phase == "needs-interaction") return agentIslandBlue;
  if (session.phase == "error") return agentIslandErrorRed;
  if (session.phase == "completed" && session.attention) return agentIslandUnreadGreen;
  return std::nullopt;
}

}  // namespace

ui::View companionAvatar(const AgentIslandCompanion& companion, double size) {
  ui::View face;
  std::optional<ui::ImageData> photo;
  if (companion.imageJpeg) photo = AgentIslandCompanionAvatarStore::shared().image(*companion.imageJpeg);
  if (photo) {
    face = ui::image(*photo, {.resizable = true, .contentMode = ui::ContentMode::fill});
  } else if (companion.glyphIsInitial) {
    face = ui::text(companion.glyph)
               .font(ui::Font::system(0.5 * size, ui::FontWeight::medium))
               .foregroundColor(ui::Color::white(1, 0.92));
  } else {
    face = ui::text(companion.glyph).font(ui::Font::system(0.58 * size));
  }
  return ui::zStack({ui::fill(ui::Shape::circle(), agentIslandCompanionHueColor(companion.hue)), face})
      .frame(size, size)
      .clipShape(ui::Shape::circle())
      .accessibilityLabel(companion.name);
}

GroupAvatarPlacement groupAvatarPlacement(std::size_t companions, double size) {
  GroupAvatarPlacement p;
  p.shown = std::min(companions, kMostMembers);
  if (p.shown < 2) return p;
  const auto n = static_cast<double>(p.shown);
  p.memberSide = memberScale(p.shown) * size;
  p.ringWidth = std::max(size / 20, 1.0);
  const double s = p.memberSide;
  if (p.shown == 2) {
    p.offsets = {{size - s, size - s}, {0, 0}};
    return p;
  }
  const double b = (size - s) / 2;
  for (std::size_t i = 0; i < p.shown; ++i) {
    const double theta = 2 * std::numbers::pi * (n - 1 - static_cast<double>(i)) / n - 3 * std::numbers::pi / 4;
    p.offsets.push_back({b * (1 + std::cos(theta)), b * (1 + std::sin(theta))});
  }
  return p;
}

ui::View groupAvatar(const AgentIslandGroupChat& group, double size) {
  const GroupAvatarPlacement p = groupAvatarPlacement(group.avatars.size(), size);
  if (p.shown == 0) {
    return ui::symbol("person.2.fill")
        .font(ui::Font::system(0.6 * size))
        .foregroundColor(ui::Color::white(1, 0.7))
        .frame(size, size);
  }
  if (p.shown == 1) return companionAvatar(group.avatars.front(), size).frame(size, size);
  // Laid down from the last to the first, so the first companion lies on top.
  std::vector<ui::View> members;
  for (std::size_t i = p.shown; i-- > 0;) members.push_back(groupMember(group.avatars[i], p, i));
  return ui::zStack(std::move(members), ui::Alignment::topLeading()).frame(size, size, ui::Alignment::topLeading());
}

ui::View companionStatusAvatar(const AgentIslandSession& session, const AgentIslandCompanion& companion, double size) {
  return ui::component("AgentIslandCompanionStatusAvatar", [session, companion, size](ui::Component& c) {
    const bool running = isRunningSession(session);
    const bool animationsActive = marksAnimate(c.environment());
    const ui::State<bool> breathing = c.state(kIsBreathing, false);
    c.onAppear([breathing, running, animationsActive] { breathing.set(running && animationsActive); });
    c.onChange<bool>("animationsActive", animationsActive,
                     [breathing, running](const bool&, const bool& now) { breathing.set(running && now); });
    c.onChange<bool>("running", running,
                     [breathing, animationsActive](const bool&, const bool& now) { breathing.set(now && animationsActive); });

    double ringOpacity = 0;
    if (running) ringOpacity = !animationsActive ? 0.85 : (*breathing ? 0.95 : 0.3);
    ui::StrokeStyle ringStroke;
    ringStroke.lineWidth = size >= 28 ? 2 : 1.5;
    const ui::View ring = ui::strokeBorder(ui::Shape::circle(), agentIslandOrange, ringStroke)
                              .opacity(ringOpacity)
                              .animation(breathingAnimation(running && animationsActive), *breathing);

    ui::View badge;
    if (const auto color = badgeColor(session)) {
      const double d = std::max(std::min(0.3 * size, 10.0), 6.0);
      ui::StrokeStyle edge;
      edge.lineWidth = size >= 28 ? 1.5 : 1.2;
      badge = ui::fill(ui::Shape::circle(), *color)
                  .overlay(ui::strokeBorder(ui::Shape::circle(), ui::Color::black(), edge))
                  .frame(d, d);
    }
    return companionAvatar(companion, size)
        .overlay(ring)
        .overlay(badge, ui::Alignment::bottomTrailing())
        .frame(size, size);
  });
}

}  // namespace notchbar
