#include "ui/internal/text_editing.h"

#include <algorithm>

#include "base/text.h"

namespace ui {

TextEditing::TextEditing(std::string_view text, std::size_t anchor, std::size_t caret)
    : text_(text), length_(base::graphemeCount(text)) {
  anchor_ = std::min(anchor, length_);
  caret_ = std::min(caret, length_);
}

std::string TextEditing::prefix(std::size_t position) const {
  return std::string(base::graphemePrefix(text(), std::min(position, length_)));
}

std::string TextEditing::selectedText() const {
  const std::size_t from = base::graphemePrefix(text(), selectionStart()).size();
  const std::size_t to = base::graphemePrefix(text(), selectionEnd()).size();
  return std::string(text().substr(from, to - from));
}

void TextEditing::replaceSelection(const std::string& with) {
  const std::string_view was = text();
  const std::size_t from = base::graphemePrefix(was, selectionStart()).size();
  const std::size_t to = base::graphemePrefix(was, selectionEnd()).size();
  // Counted from the end, since the inserted text may join the character before it (a
  // combining mark typed after its letter).
  const std::size_t after = base::graphemeCount(was.substr(to));
  // Put together in storage of its own: the old text's is wiped as it is let go of.
  base::SecretBytes next;
  next.reserve(from + with.size() + (was.size() - to));
  next.append(was.substr(0, from));
  next.append(with);
  next.append(was.substr(to));
  text_ = std::move(next);
  length_ = base::graphemeCount(text());
  caret_ = anchor_ = length_ - after;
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
