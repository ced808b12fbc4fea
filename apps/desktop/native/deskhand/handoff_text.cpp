#include "apps/desktop/native/deskhand/handoff_text.h"

#include "base/text.h"

namespace deskhand::handoff {

std::string_view firstCharacters(std::string_view text, std::size_t limit) {
  return base::graphemePrefix(text, limit);
}

}  // namespace deskhand::handoff
