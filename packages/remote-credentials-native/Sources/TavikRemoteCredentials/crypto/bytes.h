#pragma once
// Byte strings of the credential code. Secrets (shared secrets, derived keys, passwords) live
// in SecretBytes, which wipes its storage when it goes away or is replaced.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace credentials {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline Bytes toBytes(std::string_view text) {
  const auto view = asBytes(text);
  return Bytes(view.begin(), view.end());
}
inline std::string_view asText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Overwrites memory in a way the compiler may not drop.
void wipe(void* data, std::size_t size);

// Equal contents, in time that depends on the lengths only, so a comparison against a secret
// does not tell how many leading bytes matched.
bool equalInConstantTime(ByteView a, ByteView b);

// An owned secret byte string, wiped on destruction and on assignment.
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(std::size_t size) : bytes_(size) {}
  explicit SecretBytes(ByteView bytes) : bytes_(bytes.begin(), bytes.end()) {}
  SecretBytes(const SecretBytes& other) : bytes_(other.bytes_) {}
  SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) { other.clear(); }
  SecretBytes& operator=(const SecretBytes& other) {
    if (this != &other) {
      clear();
      bytes_ = other.bytes_;
    }
    return *this;
  }
  SecretBytes& operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
      clear();
      bytes_ = std::move(other.bytes_);
      other.clear();
    }
    return *this;
  }
  ~SecretBytes() { clear(); }

  void clear() {
    wipe(bytes_.data(), bytes_.size());
    bytes_.clear();
  }
  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  ByteView view() const { return bytes_; }
  std::span<std::uint8_t> span() { return bytes_; }
  bool operator==(const SecretBytes& other) const { return equalInConstantTime(bytes_, other.bytes_); }

 private:
  Bytes bytes_;
};

}  // namespace credentials
