#pragma once
// The editing of one line of text as a text field does it: a caret between two characters, a
// selection from an anchor to the caret, typing over the selection, and the moves of the
// arrow keys. Positions count user-perceived characters (extended grapheme clusters), so a
// caret never lands inside a letter with its accents or a flag.
// The text is kept in storage that is wiped before it is let go of, each time an edit replaces
// it and when the editing ends, so a secure field's text leaves no copy behind in freed memory.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/secret_bytes.h"

namespace ui {

class TextEditing {
 public:
  TextEditing(std::string_view text, std::size_t anchor, std::size_t caret);

  std::string_view text() const { return text_.text(); }
  std::size_t anchor() const { return anchor_; }
  std::size_t caret() const { return caret_; }
  std::size_t length() const { return length_; }
  bool hasSelection() const { return anchor_ != caret_; }
  std::size_t selectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  std::string selectedText() const;
  // The text before the character at `position`.
  std::string prefix(std::size_t position) const;

  // Replaces the selection (or inserts at the caret) and leaves the caret after the new text.
  void replaceSelection(const std::string& with);
  // Removes the selection, or else the character before the caret.
  void deleteBackward();
  // One character left or right; with `extend` the selection grows or shrinks from its anchor,
  // without it a selection collapses to its edge on that side.
  void moveLeft(bool extend);
  void moveRight(bool extend);
  // To the start or end of the line.
  void moveToStart(bool extend);
  void moveToEnd(bool extend);
  void selectAll();
  // Puts the caret at `position`; with `extend` the anchor stays where it is.
  void placeCaret(std::size_t position, bool extend);

 private:
  base::SecretBytes text_;
  std::size_t length_;
  std::size_t anchor_;
  std::size_t caret_;
};

}  // namespace ui
