#pragma once
// How many entries each list of a host view may hold. A host reports a dozen usage sources
// with a detail page each (a few rings, legend entries and facts), the day's tasks and agent
// sessions by the dozen or hundred, a few hundred days of history over two scopes, three
// harnesses, and a text table of a few hundred keys. The bounds sit far above that, so no real
// view meets them, and low enough that a view at every bound still costs the panel little
// memory and time. A view beyond one is refused whole with an error line, as any other bad
// input is, and the panel keeps the view it shows.

#include <cstddef>

namespace statusdock {

// Sources, their detail pages and manage rows, and the ids of the order and visibility settings.
inline constexpr std::size_t kMaxViewSources = 200;
// Rings, legend entries and facts of one detail page.
inline constexpr std::size_t kMaxDetailParts = 50;
// Tasks and agent sessions (activities) of one view.
inline constexpr std::size_t kMaxViewTasks = 2000;
// Days of usage history, and the days of each scope.
inline constexpr std::size_t kMaxUsageDays = 1000;
// Scopes, model lists by range, and each list of models.
inline constexpr std::size_t kMaxUsageGroups = 100;
// Harness values of one day.
inline constexpr std::size_t kMaxDayHarnesses = 16;
// Keys of the text table and of the status texts by mode, and names of remote controllers.
inline constexpr std::size_t kMaxViewTexts = 10000;
inline constexpr std::size_t kMaxRemoteControllers = 100;

// Bytes of one text of a view (a name, title, sentence or key), and of one logo's SVG source.
// A host's texts run to a few hundred bytes and its logos to a few tens of kilobytes; a view
// holding a longer one is refused whole, as a view beyond a list's bound is.
inline constexpr std::size_t kMaxViewTextBytes = 16 * 1024;
inline constexpr std::size_t kMaxLogoSvgBytes = 1024 * 1024;

}  // namespace statusdock
