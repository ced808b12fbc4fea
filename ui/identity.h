#pragma once
// Identity of a view in a living tree. A placed view is known by its parent's identity, its
// position among its siblings and its kind, unless it names itself with View::id: then by its
// parent's identity and that key. A view matched with View::matchedGeometry is known by its
// key alone, wherever it sits, so the same view moving between two places is one view.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

using ViewId = std::uint64_t;

inline constexpr ViewId kRootId = 0x9e3779b97f4a7c15ULL;

namespace detail {
inline std::uint64_t mixId(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h *= 0xff51afd7ed558ccdULL;
  return h ^ (h >> 33);
}
inline std::uint64_t hashText(std::string_view s) {
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
  return h;
}
}  // namespace detail

inline ViewId structuralId(ViewId parent, std::size_t slot, std::string_view kind) {
  return detail::mixId(detail::mixId(parent, slot), detail::hashText(kind));
}
// The same from the key's hash (detail::hashText), for a view that hashes its key once rather
// than at every rebuild that asks its identity.
inline ViewId keyedIdFromHash(ViewId parent, std::uint64_t keyHash) {
  return detail::mixId(detail::mixId(parent, 0x6b6579), keyHash);
}
inline ViewId keyedId(ViewId parent, std::string_view key) { return keyedIdFromHash(parent, detail::hashText(key)); }
// Keys matched in one namespace never meet those of another. Views matched without one share
// the global namespace.
class Namespace {
 public:
  // The namespace `name` of the view `owner` (a component's identity): each of forty rows
  // built by one component has its own.
  Namespace(ViewId owner, std::string_view name) : id_(detail::mixId(detail::mixId(owner, 0x6e73), detail::hashText(name))) {}
  static Namespace global() { return Namespace(); }
  ViewId id() const { return id_; }
  friend bool operator==(const Namespace&, const Namespace&) = default;

 private:
  Namespace() = default;
  ViewId id_ = 0x6d61746368;
};

inline ViewId matchedId(std::string_view key, Namespace space = Namespace::global()) {
  return detail::mixId(space.id(), detail::hashText(key));
}

}  // namespace ui
