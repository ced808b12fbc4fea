// Counting and cutting a secret text into characters leaves no copy of it behind: the text is
// read where it lies, and whatever the counting held of it is wiped before it is let go.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "base/secret_bytes.h"
#include "base/tests/process_memory.h"
#include "base/text.h"

namespace base {
namespace {

using test_memory::MaskedBytes;
using test_memory::processMemoryHolds;

// A password as typed into a field, kept masked: made at compile time, so the program holds
// only the masked bytes and the plain text exists only where the test puts it.
template <std::size_t N>
consteval std::array<std::uint8_t, N - 1> masked(const char (&text)[N]) {
  std::array<std::uint8_t, N - 1> out{};
  for (std::size_t i = 0; i + 1 < N; ++i) out[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i]) ^ MaskedBytes::kMask);
  return out;
}

MaskedBytes typedPassword() {
  static constexpr auto kTyped = masked("Tq7#wP9!zLmX4v");
  return MaskedBytes{{kTyped.begin(), kTyped.end()}};
}

TEST(GraphemeTraces, NoCopyOfACountedTextIsLeftInMemoryOnceItsOwnerWipedIt) {
  const MaskedBytes password = typedPassword();
  ASSERT_FALSE(processMemoryHolds(password));
  ASSERT_FALSE(processMemoryHolds(password.asciiAsUtf16()));
  {
    SecretBytes field(password.size());
    for (std::size_t i = 0; i < password.size(); ++i) field.data()[i] = password.at(i);
    const std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
    // What a text field does with each edit: count, take prefixes, and split.
    EXPECT_EQ(graphemeCount(text), password.size());
    EXPECT_EQ(graphemePrefix(text, 5).size(), 5u);
    EXPECT_EQ(graphemeClusters(text).size(), password.size());
    // The plain text is in memory while the field holds it: the search finds what is there.
    EXPECT_TRUE(processMemoryHolds(password));
  }
  EXPECT_FALSE(processMemoryHolds(password)) << "as typed (UTF-8)";
  EXPECT_FALSE(processMemoryHolds(password.asciiAsUtf16())) << "as UTF-16";
}

}  // namespace
}  // namespace base
