#pragma once
// Bytes that must not outlive their use: passwords, private key scalars, shared secrets and
// the texts they are written into. Every block of storage such a buffer lets go of is wiped
// first, whether it goes on destruction, on assignment or because the buffer grew into a
// larger block, so no copy is left behind in freed memory. Nor is one left in a core dump:
// the storage of SecretBytes lies in pages that the system leaves out of one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace base {

// Overwrites memory in a way the compiler may not drop.
void wipe(void* data, std::size_t size);

// Equal contents, in time that depends on the lengths only, so a comparison against a secret
// does not tell how many leading bytes matched.
bool equalInConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// Hands out bytes from `Backing` and wipes each block before giving it back.
template <class Backing>
class WipingAllocator {
 public:
  using value_type = std::uint8_t;
  using propagate_on_container_move_assignment = std::true_type;
  using is_always_equal = typename std::allocator_traits<Backing>::is_always_equal;
  // Only bytes are stored; rebinding keeps the wiping.
  template <class U>
  struct rebind {
    static_assert(std::is_same_v<U, std::uint8_t>);
    using other = WipingAllocator;
  };

  WipingAllocator() = default;
  explicit WipingAllocator(Backing backing) : backing_(std::move(backing)) {}

  std::uint8_t* allocate(std::size_t count) { return backing_.allocate(count); }
  void deallocate(std::uint8_t* block, std::size_t count) noexcept {
    wipe(block, count);
    backing_.deallocate(block, count);
  }
  friend bool operator==(const WipingAllocator& a, const WipingAllocator& b) { return a.backing_ == b.backing_; }

 private:
  [[no_unique_address]] Backing backing_;
};

// An owned secret byte string. Comparison is in constant time for equal lengths.
template <class Backing>
class BasicSecretBytes {
 public:
  BasicSecretBytes() = default;
  explicit BasicSecretBytes(Backing backing) : bytes_(WipingAllocator<Backing>(std::move(backing))) {}
  explicit BasicSecretBytes(std::size_t size) : bytes_(size) {}
  explicit BasicSecretBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
  explicit BasicSecretBytes(std::string_view text) { append(text); }
  BasicSecretBytes(const BasicSecretBytes&) = default;
  BasicSecretBytes(BasicSecretBytes&&) noexcept = default;
  BasicSecretBytes& operator=(const BasicSecretBytes& other) {
    if (this != &other) {
      clear();
      bytes_ = other.bytes_;
    }
    return *this;
  }
  BasicSecretBytes& operator=(BasicSecretBytes&&) noexcept = default;
  ~BasicSecretBytes() = default;  // the allocator wipes the block

  // Wipes the whole block now; it stays allocated for reuse.
  void clear() {
    wipe(bytes_.data(), bytes_.capacity());
    bytes_.clear();
  }
  void resize(std::size_t size) { bytes_.resize(size); }
  void reserve(std::size_t capacity) { bytes_.reserve(capacity); }
  void push_back(std::uint8_t byte) { bytes_.push_back(byte); }
  void append(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void append(std::string_view text) {
    append(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  // A contiguous range, so it passes where a view of bytes is taken.
  std::uint8_t* begin() { return bytes_.data(); }
  std::uint8_t* end() { return bytes_.data() + bytes_.size(); }
  const std::uint8_t* begin() const { return bytes_.data(); }
  const std::uint8_t* end() const { return bytes_.data() + bytes_.size(); }
  std::span<const std::uint8_t> view() const { return bytes_; }
  std::span<std::uint8_t> span() { return bytes_; }
  std::string_view text() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

  bool operator==(const BasicSecretBytes& other) const { return equalInConstantTime(view(), other.view()); }

 private:
  std::vector<std::uint8_t, WipingAllocator<Backing>> bytes_;
};

// Whole pages that core dumps leave out, each block its own. A block of up to a page comes from
// pages marked once and kept for secrets alone; a larger one is marked back as ordinary memory
// before it is freed, since the allocator hands it out again for anything.
class UndumpedPages {
 public:
  using value_type = std::uint8_t;
  using is_always_equal = std::true_type;
  std::uint8_t* allocate(std::size_t count);
  void deallocate(std::uint8_t* block, std::size_t count) noexcept;
  friend bool operator==(const UndumpedPages&, const UndumpedPages&) { return true; }
};

using SecretBytes = BasicSecretBytes<UndumpedPages>;

}  // namespace base
