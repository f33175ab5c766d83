// The input line: one line of text wider than its view, scrolled so that the
// cursor stays visible, with arrows where text lies beyond either end. The
// whole text is selected when the line gets the focus, so that typing
// replaces it and the cursor keys keep it.
#include <algorithm>

#include "platform/tv/views.h"

namespace tv {

// Edits a line of text and draws the stretch of it that starts at first_. A key goes from
// HandleEvent to Edit, which changes text, cursor or selection and then calls ScrollToCursor. Draw
// depends on that call: it subtracts first_ from the cursor and the text size as unsigned numbers,
// so first_ must not pass either. SetFocused sets the starting cursor and selection, and SetData
// goes through it for new text.
void TInputLine::Draw(TCanvas& canvas) {
  const int w = Bounds.Width();
  const auto visible = static_cast<std::size_t>(std::max(1, w - 2));
  canvas.Fill({0, 0, w, 1}, ' ', colours::kInputNormal);
  for (std::size_t i = 0; i < visible && first_ + i < text_.size(); ++i) {
    std::size_t at = first_ + i;
    bool selected = Focused() && at >= sel_start_ && at < sel_end_;
    canvas.Put(static_cast<int>(i) + 1, 0, static_cast<unsigned char>(text_[at]),
               selected ? colours::kInputSelected : colours::kInputNormal);
  }
  if (first_ > 0) canvas.Put(0, 0, 0x11, colours::kInputArrow);
  if (text_.size() - first_ > visible) canvas.Put(w - 1, 0, 0x10, colours::kInputArrow);
  if (Focused()) canvas.SetCursor(static_cast<int>(cursor_ - first_) + 1, 0);
}

void TInputLine::HandleEvent(TEvent& event) {
  if (event.What == evKeyDown && Edit(event.Key)) {
    ClearEvent(event);
  } else if (event.What == evMouseDown) {
    int column = event.Where.x - ScreenBounds().a.x;
    // Text starts in column 1, after the arrow: with first_ 3, a click on column 5 gives 3 + 4 =
    // 7. A click past the text lands on its end.
    cursor_ = std::min(text_.size(), first_ + static_cast<std::size_t>(std::max(0, column - 1)));
    Deselect();
    ClearEvent(event);
  }
}

void TInputLine::SetFocused(bool focused) {
  TView::SetFocused(focused);
  sel_start_ = 0;
  sel_end_ = focused ? text_.size() : 0;
  cursor_ = text_.size();
  ScrollToCursor();
}

void TInputLine::SetData(const std::string& data) {
  text_ = data.substr(0, max_length_);
  first_ = 0;
  // The focus stays as it is; the call fits selection and cursor to the new text, as the old
  // positions could lie beyond its end.
  SetFocused(Focused());
}

void TInputLine::DeleteSelection() {
  text_.erase(sel_start_, sel_end_ - sel_start_);
  cursor_ = sel_start_;
  Deselect();
}

bool TInputLine::Edit(int key) {
  if (key >= 32 && key < 256 && key != 127) {
    // The selection goes first, so a full line still takes the key that replaces it. Without a
    // selection a full line swallows the key.
    if (HasSelection()) DeleteSelection();
    if (text_.size() < max_length_) text_.insert(cursor_++, 1, static_cast<char>(key));
  } else if (key == kbBack || key == kbDel) {
    if (HasSelection()) {
      DeleteSelection();
    } else if (key == kbBack && cursor_ > 0) {
      text_.erase(--cursor_, 1);
    } else if (key == kbDel && cursor_ < text_.size()) {
      text_.erase(cursor_, 1);
    }
  } else if (key == kbLeft || key == kbRight || key == kbHome || key == kbEnd) {
    if (key == kbLeft && cursor_ > 0) --cursor_;
    if (key == kbRight && cursor_ < text_.size()) ++cursor_;
    if (key == kbHome) cursor_ = 0;
    if (key == kbEnd) cursor_ = text_.size();
    Deselect();
  } else {
    return false;
  }
  ScrollToCursor();
  return true;
}

void TInputLine::ScrollToCursor() {
  const auto visible = static_cast<std::size_t>(std::max(1, Bounds.Width() - 2));
  if (cursor_ < first_) first_ = cursor_;
  // The cursor needs a cell even behind the last character: with 10 visible cells and the cursor
  // at 10, first_ becomes 1.
  if (cursor_ >= first_ + visible) first_ = cursor_ - visible + 1;
}

}  // namespace tv
