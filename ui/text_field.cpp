// The text field: one line of text, its caret and selection, as a component; and the secure
// field, the same over text kept in storage that is wiped before it is let go of.

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/secret_bytes.h"
#include "base/text.h"
#include "platform/clock.h"
#include "platform/pasteboard.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/internal/text_editing.h"
#include "ui/text_view.h"

namespace ui {
namespace {

// A caret shows this long, then hides as long, from the last time it moved.
constexpr platform::Duration kBlinkHalfPeriod = std::chrono::milliseconds(500);
constexpr double kCaretWidth = 1;
constexpr std::size_t kAtEnd = std::numeric_limits<std::size_t>::max();

constexpr Color kSelection = Color::dynamic(Color::hex(0xB3D7FF), Color::hex(0x3F638B));

std::string_view textOf(const std::string& text) { return text; }
std::string_view textOf(const base::SecretBytes& text) { return text.text(); }

// What the field keeps between builds, and the one way it changes: an edit that also restarts
// the caret's blinking. `Text` is std::string, or base::SecretBytes for a secure field.
template <class Text>
struct Field {
  State<Text> text;
  State<std::size_t> anchor;
  State<std::size_t> caret;
  State<platform::MonoTime> caretShown;

  TextEditing editing() const { return TextEditing(textOf(*text), *anchor, *caret); }
  template <class Edit>
  void edit(Edit change) const {
    TextEditing e = editing();
    change(e);
    if (e.text() != textOf(*text)) text.set(Text(e.text()));
    anchor.set(e.anchor());
    caret.set(e.caret());
    caretShown.set(platform::monotonicNow());
  }
};

std::optional<std::string> pastedText() {
  for (const auto& item : platform::pasteboard::items())
    if (auto text = item.data(platform::pasteboard::kTypeString)) return text;
  return std::nullopt;
}

void copyToPasteboard(const std::string& text) {
  platform::pasteboard::Item item;
  item.setString(platform::pasteboard::kTypeString, text);
  platform::pasteboard::clearContents();
  platform::pasteboard::writeObjects({item});
}

// What the field shows for `value`: the text, or a bullet for each of its characters.
std::string shownText(std::string_view value, bool secure) {
  if (!secure) return std::string(value);
  std::string bullets;
  for (std::size_t i = base::graphemeCount(value); i > 0; --i) bullets += "\u2022";
  return bullets;
}

// Where each caret position lies, from the field's leading edge: the width of the text before it.
std::vector<double> caretOffsets(const TextEditing& shown, const Font& font) {
  std::vector<double> offsets{0};
  for (std::size_t i = 1; i <= shown.length(); ++i)
    offsets.push_back(measureText({TextRun{shown.prefix(i), std::nullopt, std::nullopt}}, {}, font, Proposal::unspecified()).size.width);
  return offsets;
}

std::size_t nearestPosition(const std::vector<double>& offsets, double x) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < offsets.size(); ++i)
    if (std::abs(offsets[i] - x) < std::abs(offsets[best] - x)) best = i;
  return best;
}

// A bar the line's height, `width` wide, `x` from its leading edge.
View bar(Color color, double x, double width) {
  return fillRect(color).frame(width, std::nullopt).offset(x, 0).allowsHitTesting(false);
}

template <class Text>
View lineField(std::string placeholder, State<Text> text, TextFieldOptions options, bool secure) {
  return component("textField", [placeholder = std::move(placeholder), text, options, secure](Component& c) {
    const Field<Text> field{text, c.state<std::size_t>("anchor", kAtEnd), c.state<std::size_t>("caret", kAtEnd),
                      c.state("caretShown", platform::monotonicNow())};
    const State<bool> focused = c.state("focused", false);
    const TextEditing editing = field.editing();
    const TextEditing shown(shownText(editing.text(), secure), editing.anchor(), editing.caret());
    const std::vector<double> offsets = caretOffsets(shown, c.environment().font);

    // The selection behind the text, the caret over it; both in place (empty) without the focus,
    // so that the text keeps its identity as they come and go.
    View selection = emptyView();
    View caret = emptyView();
    if (*focused && editing.hasSelection()) {
      const double from = offsets[editing.selectionStart()];
      selection = bar(kSelection, from, offsets[editing.selectionEnd()] - from);
    } else if (*focused) {
      const platform::MonoTime now = platform::monotonicNow();
      const auto phases = (now - *field.caretShown) / kBlinkHalfPeriod;
      if (phases % 2 == 0) caret = bar(c.environment().foreground, offsets[editing.caret()], kCaretWidth);
      c.rebuildAt(*field.caretShown + (phases + 1) * kBlinkHalfPeriod);
    }
    View line = editing.text().empty() ? ui::text(placeholder).opacity(0.35) : ui::text(std::string(shown.text()));
    line = line.background(selection, Alignment::leading()).overlay(caret, Alignment::leading());

    InputHandlers handlers;
    handlers.autofocus = options.autofocus;
    handlers.focus = [focused, field](bool now) {
      focused.set(now);
      if (now) field.caretShown.set(platform::monotonicNow());
    };
    handlers.typed = [field](const std::string& typed) { field.edit([&](TextEditing& e) { e.replaceSelection(typed); }); };
    handlers.pointer = [field, offsets](const PointerEvent& event) {
      if (event.phase != PointerPhase::down && event.phase != PointerPhase::dragged) return;
      const std::size_t at = nearestPosition(offsets, event.location.x);
      field.edit([&](TextEditing& e) { e.placeCaret(at, event.phase == PointerPhase::dragged); });
    };
    handlers.textKey = [field, submit = options.onSubmit](Key key, KeyModifiers mods) {
      switch (key) {
        case Key::deleteBackward: field.edit([](TextEditing& e) { e.deleteBackward(); }); return true;
        case Key::leftArrow:
          field.edit([&](TextEditing& e) { mods.command ? e.moveToStart(mods.shift) : e.moveLeft(mods.shift); });
          return true;
        case Key::rightArrow:
          field.edit([&](TextEditing& e) { mods.command ? e.moveToEnd(mods.shift) : e.moveRight(mods.shift); });
          return true;
        case Key::returnKey:
          if (!submit) return false;
          submit();
          return true;
        case Key::escape: return false;
      }
      return false;
    };
    handlers.editCommand = [field, secure](EditCommand command) {
      const TextEditing before = field.editing();
      switch (command) {
        case EditCommand::selectAll: field.edit([](TextEditing& e) { e.selectAll(); }); return true;
        case EditCommand::paste: {
          const std::optional<std::string> pasted = pastedText();
          if (!pasted) return false;
          field.edit([&](TextEditing& e) { e.replaceSelection(*pasted); });
          return true;
        }
        case EditCommand::copy:
        case EditCommand::cut:
          // A secure field never gives its text away.
          if (secure || !before.hasSelection()) return false;
          copyToPasteboard(before.selectedText());
          if (command == EditCommand::cut) field.edit([](TextEditing& e) { e.replaceSelection(""); });
          return true;
      }
      return false;
    };
    FlexibleFrame wide;
    wide.maxWidth = kInfinity;
    wide.alignment = Alignment::leading();
    // Read out as a text field that has the focus while it takes typing; a secure one is read
    // as such, and never with its text.
    View element = line.frame(wide)
                       .contentShape(Shape::rectangle())
                       .onInput(std::move(handlers))
                       .accessibilityLabel(placeholder)
                       .accessibilityFocused(*focused);
    return secure ? element.accessibilityRole(AccessibilityRole::secureTextField) : element;
  });
}

}  // namespace

View textField(std::string placeholder, State<std::string> text, TextFieldOptions options) {
  return lineField(std::move(placeholder), std::move(text), std::move(options), false);
}

View secureField(std::string placeholder, State<base::SecretBytes> text, TextFieldOptions options) {
  return lineField(std::move(placeholder), std::move(text), std::move(options), true);
}

}  // namespace ui
