#pragma once
// What the store tests run against: a bridge that keeps its lines, and a record of what one
// published value of the store announced. Delayed steps run on the main queue, which a test
// drives with platform::VirtualClock.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/observable.h"

namespace statusdock::testing {

struct CapturedOutput {
  std::vector<std::string> out;  // one entry per write
  std::string err;

  Bridge bridge() {
    return Bridge(
        [this](std::string_view bytes) {
          out.emplace_back(bytes);
          return true;
        },
        [this](std::string_view bytes) {
          err.append(bytes);
          return true;
        });
  }
};

// Every announcement of one published value of the store: the value announced, and the animation
// of the transaction the store announced it with.
template <class T>
struct Announcements {
  template <class Writer>
  Announcements(const MenubarStore&, const ui::Published<T, Writer>& published)
      : subscription(published.subscribe([this](const T& value, const ui::Transaction& transaction) {
          values.push_back(value);
          animations.push_back(transaction.animation);
        })) {}

  std::vector<T> values;
  std::vector<std::optional<ui::Animation>> animations;
  ui::Subscription subscription;
};

}  // namespace statusdock::testing
