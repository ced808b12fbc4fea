#pragma once
// The panel's pages, lists and tabs, shared by the store, the controller and the pages.

#include <string>

namespace statusdock {

// A page of the panel. A detail page carries the id of its source (a key of the view's
// "details"); other pages carry none. Never sent to the host.
class Page {
 public:
  enum class Kind { detail, main, usage, manage };

  static Page detail(std::string id) { return Page(Kind::detail, std::move(id)); }
  static Page main() { return Page(Kind::main, {}); }
  static Page usage() { return Page(Kind::usage, {}); }
  static Page manage() { return Page(Kind::manage, {}); }

  Kind kind() const { return kind_; }
  bool isDetail() const { return kind_ == Kind::detail; }
  // The source id of a detail page; empty for the others.
  const std::string& detailId() const { return detailId_; }

  bool operator==(const Page&) const = default;

 private:
  Page(Kind kind, std::string id) : kind_(kind), detailId_(std::move(id)) {}
  Kind kind_;
  std::string detailId_;
};

enum class UsageList { models, tasks };

enum class TaskTab { unread, ongoing, usage };

}  // namespace statusdock
