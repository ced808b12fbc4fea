// What an application does with Command-V: it reads the pasteboard's text, as a user's paste
// would (through the owner's provider when the text is promised), and inserts it at the
// selection of its focused field, each as its paste behaviour says.

#include <algorithm>

#include "base/text.h"
#include "platform/pasteboard.h"
#include "platform/runloop.h"
#include "platform/sim/accessibility_facet.h"
#include "platform/sim/pasteboard_facet.h"

namespace platform::sim {
namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void AccessibilityFacet::pasteKey(ProcessId pid) {
  const AxApplication* app = model(pid);
  if (!app || !app->paste.readDelay) return;
  const double insertDelay = app->paste.insertDelay;
  // The application reads on its own time, never inside the key's delivery. Simulated
  // applications have no threads of their own: they act on the main queue of the process that
  // holds the desktop, where the owner of promised data answers anyway, so that their steps
  // fall at their own moments of the platform clock.
  mainQueue().asyncAfter(seconds(*app->paste.readDelay), [this, pid, insertDelay] {
    auto lock = desktop().lock();
    desktop().facet<PasteboardFacet>().readForApplication(
        pid, std::string(pasteboard::kTypeString), [this, pid, insertDelay](std::optional<std::string> data) {
          if (!data) return;
          if (insertDelay > 0) {
            mainQueue().asyncAfter(seconds(insertDelay), [this, pid, text = std::move(*data)] { insertPasted(pid, text); });
          } else {
            insertPasted(pid, *data);
          }
        });
  });
}

void AccessibilityFacet::insertPasted(ProcessId pid, const std::string& pasted) {
  asTransaction([&] {
    const AxApplication* app = model(pid);
    if (!app) return;
    AppState& s = state(pid);
    const AxNode* node = s.focused ? app->node(*s.focused) : nullptr;
    if (!node || !node->isTextRole() || !node->settable.contains("AXValue") || !revealed(pid, *node)) return;

    const PasteBehaviour& behaviour = app->paste;
    std::string inserted = pasted;
    switch (behaviour.insert) {
      case PasteBehaviour::Insert::nothing: return;
      case PasteBehaviour::Insert::first: inserted = std::string(base::graphemePrefix(pasted, behaviour.count)); break;
      case PasteBehaviour::Insert::other: inserted = behaviour.text; break;
      case PasteBehaviour::Insert::all:
      case PasteBehaviour::Insert::replaceAll: break;
    }
    std::u16string value = base::utf8ToUtf16(currentValue(pid, *node)).value_or(std::u16string());
    const std::u16string text = base::utf8ToUtf16(inserted).value_or(std::u16string());
    const auto total = static_cast<std::int64_t>(value.size());
    ax::Range selection{total, 0};
    if (behaviour.insert == PasteBehaviour::Insert::replaceAll || s.allSelected) {
      selection = {0, total};
    } else if (auto current = selectionOf(pid, *node)) {
      selection = *current;
    }
    std::int64_t location = std::clamp<std::int64_t>(selection.location, 0, total);
    std::int64_t end = location + std::clamp<std::int64_t>(selection.length, 0, total - location);
    // An end that falls between the halves of a character outside the basic plane moves out to
    // the whole character, as the text system keeps a selection to whole characters: replacing
    // or splitting half a pair would leave the other half behind, and the text would lose it. A
    // selection takes the character in; a caret goes before it.
    const auto inside = [&](std::int64_t offset) {
      return offset > 0 && offset < total && isLowSurrogate(value[static_cast<std::size_t>(offset)]) &&
             isHighSurrogate(value[static_cast<std::size_t>(offset - 1)]);
    };
    const bool caret = end == location;
    if (inside(location)) --location;
    if (caret) {
      end = location;
    } else if (inside(end)) {
      ++end;
    }
    value.replace(static_cast<std::size_t>(location), static_cast<std::size_t>(end - location), text);
    s.allSelected = false;
    storeValue(pid, *node, base::utf16ToUtf8Lossy(value), "paste");
    // The field's own rules may have shortened what it keeps: the caret stays inside it.
    const auto kept = static_cast<std::int64_t>(base::utf16Length(currentValue(pid, *node)).value_or(0));
    s.selections[node->identity] = ax::Range{std::min(location + static_cast<std::int64_t>(text.size()), kept), 0};
  });
}

}  // namespace platform::sim
