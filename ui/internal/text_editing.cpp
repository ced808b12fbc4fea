#include "ui/internal/text_editing.h"

#include <algorithm>

#include "base/text.h"

namespace ui {

TextEditing::TextEditing(std::string text, std::size_t anchor, std::size_t caret)
    : text_(std::move(text)), length_(base::graphemeCount(text_)) {
  anchor_ = std::min(anchor, length_);
  caret_ = std::min(caret, length_);
}

std::string TextEditing::prefix(std::size_t position) const {
  return std::string(base::graphemePrefix(text_, std::min(position, length_)));
}

std::string TextEditing::selectedText() const {
  const std::size_t from = base::graphemePrefix(text_, selectionStart()).size();
  const std::size_t to = base::graphemePrefix(text_, selectionEnd()).size();
  return text_.substr(from, to - from);
}

void TextEditing::replaceSelection(const std::string& with) {
  const std::size_t from = base::graphemePrefix(text_, selectionStart()).size();
  const std::size_t to = base::graphemePrefix(text_, selectionEnd()).size();
  // Counted from the end, since the inserted text may join the character before it (a
  // combining mark typed after its letter).
  const std::string after = text_.substr(to);
  text_ = text_.substr(0, from) + with + after;
  length_ = base::graphemeCount(text_);
  caret_ = anchor_ = length_ - base::graphemeCount(after);
}

void TextEditing::deleteBackward() {
  if (!hasSelection()) {
    if (caret_ == 0) return;
    anchor_ = caret_ - 1;
  }
  replaceSelection("");
}

void TextEditing::moveLeft(bool extend) {
  if (!extend && hasSelection()) return placeCaret(selectionStart(), false);
  placeCaret(caret_ > 0 ? caret_ - 1 : 0, extend);
}

void TextEditing::moveRight(bool extend) {
  if (!extend && hasSelection()) return placeCaret(selectionEnd(), false);
  placeCaret(std::min(caret_ + 1, length_), extend);
}

void TextEditing::moveToStart(bool extend) { placeCaret(0, extend); }
void TextEditing::moveToEnd(bool extend) { placeCaret(length_, extend); }

void TextEditing::selectAll() {
  anchor_ = 0;
  caret_ = length_;
}

void TextEditing::placeCaret(std::size_t position, bool extend) {
  caret_ = std::min(position, length_);
  if (!extend) anchor_ = caret_;
}

}  // namespace ui
