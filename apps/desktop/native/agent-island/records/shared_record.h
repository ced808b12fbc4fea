#pragma once
// A record held once for everyone who shows it: copying it copies a pointer, and two are equal
// when what they hold is, which two copies of one record tell without reading it. Made from a
// value where a caller has one, so a view's inputs can be written as plain records.

#include <memory>
#include <utility>

namespace notchbar {

template <class T>
class SharedRecord {
 public:
  SharedRecord() : held_(std::make_shared<const T>()) {}
  SharedRecord(T value) : held_(std::make_shared<const T>(std::move(value))) {}  // NOLINT: a record is its value
  explicit SharedRecord(std::shared_ptr<const T> held) : held_(std::move(held)) {}

  const T& operator*() const { return *held_; }
  const T* operator->() const { return held_.get(); }
  const T& get() const { return *held_; }
  // The very record, not only an equal one.
  bool sameRecord(const SharedRecord& other) const { return held_ == other.held_; }

  bool operator==(const SharedRecord& other) const { return held_ == other.held_ || *held_ == *other.held_; }
  bool operator==(const T& value) const { return *held_ == value; }

 private:
  std::shared_ptr<const T> held_;
};

}  // namespace notchbar
