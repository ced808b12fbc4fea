// The password panel lets go of every copy of what was typed into it: a long password typed with
// the corrections people make, then confirmed with Return or given up with Escape, leaves no run
// of 8 of its bytes anywhere in the process once the form is gone, though each edit replaced the
// field's text and the allocator overwrites only the start of a block it is given back.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/tests/process_memory.h"
#include "packages/remote-credentials-native/Sources/CredentialHost/credential_password_form.h"
#include "platform/events.h"
#include "platform/key_codes.h"
#include "platform/virtual_clock.h"
#include "platform/window_content.h"
#include "ui/tests/typing_with_corrections.h"

namespace credentials {
namespace {

using base::test_memory::MaskedBytes;
using base::test_memory::masked;

TEST(PasswordPanelMemory, NoRunOfATypedPasswordIsLeftOnceThePanelClosedByReturnOrEscape) {
  static constexpr auto kTyped = masked(
      "5,75%:yx%8@=xm5Msl)~[f;Y5^=^u>b(iheyE;d7P4:z&D[L#a_k6^J0+kGOD%Kdi-nZnLXic}aBAg8WY1j-@z|IRlNQb0prFmbh7!w},y5%yq1]XoY1BaI:");
  platform::VirtualClock clock;
  for (const std::size_t length : {29, 36, 120}) {
    for (const bool confirm : {true, false}) {
      SCOPED_TRACE(std::to_string(length) + (confirm ? " bytes, Return" : " bytes, Escape"));
      const MaskedBytes typed{{kTyped.begin(), kTyped.begin() + static_cast<std::ptrdiff_t>(length)}};
      ASSERT_FALSE(base::test_memory::processMemoryHoldsAnyRun(typed, 8));
      std::optional<bool> confirmed;
      {
        // The password reported is let go of at once, as the viewer does once it sent it.
        auto form = CredentialPasswordForm::create(CredentialLabels(std::map<std::string, std::string>{{"password", "Password"}}), "ada", false,
                                                   [&](Result<EnteredPassword> outcome) { confirmed = outcome.ok(); });
        ASSERT_TRUE(form);
        form->present("light");
        ASSERT_TRUE(clock.advance(platform::Duration::zero()));
        platform::app::WindowContent* content = form->window()->content();
        const auto key = [&](std::uint16_t code, std::string characters = "") {
          platform::app::InputEvent event;
          event.type = platform::events::EventType::keyDown;
          event.keyCode = code;
          event.characters = std::move(characters);
          content->key(event);
          ASSERT_TRUE(clock.advance(platform::Duration::zero()));
        };
        ui::testing::typeWithCorrections(typed, key);
        ASSERT_TRUE(base::test_memory::processMemoryHolds(typed)) << "the field holds it whole while open";
        key(confirm ? platform::keys::kReturn : platform::keys::kEscape);
        EXPECT_EQ(confirmed, confirm);
      }
      ASSERT_TRUE(clock.advance(platform::seconds(1)));
      EXPECT_FALSE(base::test_memory::processMemoryHoldsAnyRun(typed, 8)) << "as typed (UTF-8)";
      EXPECT_FALSE(base::test_memory::processMemoryHoldsAnyRun(typed.asciiAsUtf16(), 16)) << "as UTF-16";
    }
  }
}

}  // namespace
}  // namespace credentials
