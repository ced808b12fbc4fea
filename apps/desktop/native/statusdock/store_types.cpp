#include "apps/desktop/native/statusdock/store_types.h"

namespace statusdock {

std::string_view text(UsageList list) { return list == UsageList::models ? "models" : "tasks"; }

std::optional<UsageList> usageListFrom(std::string_view text) {
  if (text == "models") return UsageList::models;
  if (text == "tasks") return UsageList::tasks;
  return std::nullopt;
}

std::string_view text(TaskTab tab) {
  switch (tab) {
    case TaskTab::unread:
      return "unread";
    case TaskTab::ongoing:
      return "ongoing";
    case TaskTab::usage:
      return "usage";
  }
  return "";
}

std::optional<TaskTab> taskTabFrom(std::string_view text) {
  for (TaskTab tab : kAllTaskTabs) {
    if (statusdock::text(tab) == text) return tab;
  }
  return std::nullopt;
}

}  // namespace statusdock
