// The notification centres and haptic feedback: observers kept by the application shell facet,
// handles that take them out when destroyed, posts whose handlers run on the main queue, and
// the haptic requests the world records.

#include "platform/notifications.h"

#include <utility>
#include <vector>

#include "platform/haptics.h"
#include "platform/runloop.h"
#include "platform/sim/app_shell_facet.h"

namespace platform::sim {
namespace {

const char* centerName(app::NotificationCenter center) {
  return center == app::NotificationCenter::workspace ? "workspace" : "application";
}

class SimNotificationObserver final : public app::NotificationObserver {
 public:
  explicit SimNotificationObserver(std::shared_ptr<ObserverRecord> record) : record_(std::move(record)) {}
  ~SimNotificationObserver() override {
    withAppShell([&](AppShellFacet& f) { f.removeObserver(record_); });
  }
  SimNotificationObserver(const SimNotificationObserver&) = delete;
  SimNotificationObserver& operator=(const SimNotificationObserver&) = delete;

 private:
  std::shared_ptr<ObserverRecord> record_;
};

}  // namespace

std::optional<app::NotificationCenter> notificationCenterNamed(std::string_view name) {
  if (name == "application") return app::NotificationCenter::application;
  if (name == "workspace") return app::NotificationCenter::workspace;
  return std::nullopt;
}

std::shared_ptr<ObserverRecord> AppShellFacet::addObserver(app::NotificationCenter center, std::string name,
                                                           app::NotificationHandler handler) {
  auto observer = std::make_shared<ObserverRecord>();
  observer->id = nextObserverId_++;
  observer->center = center;
  observer->name = std::move(name);
  observer->handler = std::move(handler);
  observers_.push_back(observer);
  desktop().log("observer-added", {{"id", observer->id}, {"center", centerName(center)}, {"name", observer->name}});
  return observer;
}

void AppShellFacet::removeObserver(const std::shared_ptr<ObserverRecord>& observer) {
  observer->removed = true;
  std::erase(observers_, observer);
  desktop().log("observer-removed", {{"id", observer->id}});
}

void AppShellFacet::post(app::NotificationCenter center, app::Notification notification) {
  desktop().log("notification-posted",
                {{"center", centerName(center)}, {"name", notification.name}, {"userInfo", notification.userInfo}});
  std::vector<std::shared_ptr<ObserverRecord>> matching;
  for (const auto& o : observers_) {
    if (o->center == center && o->name == notification.name) matching.push_back(o);
  }
  if (matching.empty()) return;
  mainQueue().async([matching = std::move(matching), notification = std::move(notification)] {
    for (const auto& o : matching) {
      if (!o->removed) o->handler(notification);
    }
  });
}

base::Json AppShellFacet::observersJson() const {
  base::Json list = base::Json::array();
  for (const auto& o : observers_) list.push_back({{"id", o->id}, {"center", centerName(o->center)}, {"name", o->name}});
  return list;
}

}  // namespace platform::sim

namespace platform::app {

std::unique_ptr<NotificationObserver> observeNotifications(NotificationCenter center, std::string name,
                                                           NotificationHandler handler) {
  auto record = sim::withAppShell(
      [&](sim::AppShellFacet& f) { return f.addObserver(center, std::move(name), std::move(handler)); });
  return std::make_unique<sim::SimNotificationObserver>(std::move(record));
}

void postNotification(NotificationCenter center, Notification notification) {
  sim::withAppShell([&](sim::AppShellFacet& f) { f.post(center, std::move(notification)); });
}

void performHapticFeedback(HapticPattern pattern, HapticPerformanceTime time) {
  static constexpr const char* kPatterns[] = {"generic", "alignment", "levelChange"};
  static constexpr const char* kTimes[] = {"default", "now", "drawCompleted"};
  sim::withAppShell([&](sim::AppShellFacet& f) {
    f.record("haptic", {{"pattern", kPatterns[static_cast<int>(pattern)]},
                        {"performanceTime", kTimes[static_cast<int>(time)]},
                        {"time", toSeconds(monotonicNow().time_since_epoch())}});
  });
}

}  // namespace platform::app
