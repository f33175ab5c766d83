// The base view, groups, dialogs and the static texts.
#include "platform/tv/views.h"

#include <algorithm>
#include <cctype>

#include "platform/tv/app.h"

namespace tv {

// ---- TView ----

void TView::HandleEvent(TEvent& /*event*/) {}

void TView::DrawView() {
  if (TApplication* app = Application()) app->Redraw();
}

TRect TView::ScreenBounds() const {
  TRect r = Bounds;
  // Bounds are relative to the owner, so each owner's corner is added up to the outermost group.
  for (const TGroup* g = Owner; g != nullptr; g = g->Owner)
    r = r.Moved(g->Bounds.a.x, g->Bounds.a.y);
  return r;
}

// ---- TGroup ----

TView* TGroup::Insert(std::unique_ptr<TView> view) {
  TView* raw = view.get();
  raw->Owner = this;
  children_.push_back(std::move(view));
  // The first selectable child gets the focus, once it is owned and in the list; later ones leave
  // the focus alone.
  if (current_ == nullptr && raw->Selectable()) Focus(raw);
  return raw;
}

std::unique_ptr<TView> TGroup::Remove(TView* view) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [view](const auto& child) { return child.get() == view; });
  if (it == children_.end()) return nullptr;
  // Cleared before the view leaves the group, so that current_ cannot point to a view the caller
  // may destroy. No other child is focused in its place.
  if (current_ == view) current_ = nullptr;
  std::unique_ptr<TView> taken = std::move(*it);
  children_.erase(it);
  taken->Owner = nullptr;
  return taken;
}

void TGroup::Draw(TCanvas& canvas) {
  // Children are painted in the order of insertion, later ones over earlier ones; ViewAt searches
  // from the other end, so a click reaches the one on top.
  for (const auto& child : children_) {
    TCanvas sub = canvas.Sub(child->Bounds);
    child->Draw(sub);
  }
}

void TGroup::HandleEvent(TEvent& event) {
  switch (event.What) {
    case evKeyDown:
      if (current_ != nullptr) current_->HandleEvent(event);
      break;
    case evMouseDown:
      if (TView* view = ViewAt(event.Where)) {
        // The focus moves before the click is handled, because gaining it may reset state the
        // click then sets: an input line puts its cursor at the end first, then where the click
        // was.
        if (view->Selectable()) Focus(view);
        view->HandleEvent(event);
      }
      break;
    case evBroadcast:
      // Stops once a child has used up the event. The index and size are checked anew each time,
      // so a handler that adds children leaves no invalid iterator here.
      for (std::size_t i = 0; i < children_.size() && event.What != evNothing; ++i) {
        children_[i]->HandleEvent(event);
      }
      break;
    default:
      break;
  }
}

void TGroup::Focus(TView* view) {
  // Focusing the current view again must do nothing, or an input line would select its whole text
  // at every click.
  if (view == current_) return;
  if (current_ != nullptr) current_->SetFocused(false);
  current_ = view;
  if (current_ != nullptr) current_->SetFocused(true);
}

void TGroup::SelectNext(bool backwards) {
  const int n = static_cast<int>(children_.size());
  int at = 0;
  while (at < n && children_[static_cast<std::size_t>(at)].get() != current_) ++at;
  // Without a current child the search starts so that the first step reaches the first child going
  // forwards, or the last going backwards.
  if (at == n) at = backwards ? 0 : n - 1;
  for (int step = 1; step <= n; ++step) {
    // The added n keeps the index from going negative: with 4 children, one step back from 0 gives
    // (-1 + 4) % 4 = 3. Step n comes back to the start, so a lone selectable child keeps the
    // focus.
    int i = ((at + (backwards ? -step : step)) % n + n) % n;
    TView* view = children_[static_cast<std::size_t>(i)].get();
    if (view->Selectable()) {
      Focus(view);
      return;
    }
  }
}

TView* TGroup::ViewAt(TPoint where) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if ((*it)->ScreenBounds().Contains(where)) return it->get();
  }
  return nullptr;
}

void TGroup::SetDataList(const TDialogData& data) {
  std::size_t next = 0;
  for (const auto& child : children_) {
    // Only children that hold data use up a value, in the order GetDataList reads them. Children
    // beyond the end of a short list keep what they have.
    if (child->HoldsData() && next < data.size()) child->SetData(data[next++]);
  }
}

TDialogData TGroup::GetDataList() const {
  TDialogData data;
  for (const auto& child : children_) {
    if (child->HoldsData()) data.push_back(child->GetData());
  }
  return data;
}

// ---- TDialog ----

TDialog::TDialog(const TRect& bounds, std::string title)
    : TGroup(bounds), Title(std::move(title)) {}

void TDialog::Draw(TCanvas& canvas) {
  const int w = Bounds.Width(), h = Bounds.Height();
  canvas.Fill({0, 0, w, h}, ' ', colours::kDialog);
  for (int x = 1; x < w - 1; ++x) {
    canvas.Put(x, 0, 0xCD, colours::kFrame);
    canvas.Put(x, h - 1, 0xCD, colours::kFrame);
  }
  for (int y = 1; y < h - 1; ++y) {
    canvas.Put(0, y, 0xBA, colours::kFrame);
    canvas.Put(w - 1, y, 0xBA, colours::kFrame);
  }
  canvas.Put(0, 0, 0xC9, colours::kFrame);
  canvas.Put(w - 1, 0, 0xBB, colours::kFrame);
  canvas.Put(0, h - 1, 0xC8, colours::kFrame);
  canvas.Put(w - 1, h - 1, 0xBC, colours::kFrame);
  if (CloseIcon) canvas.Text(2, 0, "[\xFE]", colours::kFrame);
  // The title is cut to w - 12 characters and gets a blank on each side: at width 40 it takes at
  // most 30 columns and starts at column 5, just after the icon in columns 2 to 4.
  if (!Title.empty()) {
    // Room is kept for the close icon on the left and the corner on the right.
    std::string shown = " " + Title.substr(0, static_cast<std::size_t>(std::max(0, w - 12))) + " ";
    canvas.Text((w - static_cast<int>(shown.size())) / 2, 0, shown, colours::kFrame);
  }
  TGroup::Draw(canvas);
}

void TDialog::HandleEvent(TEvent& event) {
  switch (event.What) {
    case evKeyDown: {
      // The dialog's own keys come before the focused child, so Tab, Enter and Esc never reach it.
      if (HandleKey(event.Key)) {
        ClearEvent(event);
        break;
      }
      TGroup::HandleEvent(event);
      // A plain letter is a hot key too, unless an input line takes it.
      bool typing = Current() != nullptr && Current()->HoldsData();
      // An event that is still a key press was not used by the child. The limit of 256 leaves out
      // the special keys and keeps std::toupper within its range.
      if (event.What == evKeyDown && !typing && event.Key < 256) {
        if (TButton* button = ButtonWithHotKey(std::toupper(event.Key))) {
          Focus(button);
          button->Press();
          ClearEvent(event);
        }
      }
      break;
    }
    case evMouseDown:
      HandleMouse(event);
      break;
    case evCommand:
      if (event.Command == cmOK || event.Command == cmCancel || event.Command == cmYes ||
          event.Command == cmNo) {
        EndModal(event.Command);
        ClearEvent(event);
      }
      break;
    default:
      TGroup::HandleEvent(event);
      break;
  }
}

bool TDialog::HandleKey(int key) {
  switch (key) {
    case kbTab:
      SelectNext(false);
      return true;
    case kbShiftTab:
      SelectNext(true);
      return true;
    case kbEsc:
      EndModal(cmCancel);
      return true;
    // A focused button wins over the default one. Enter counts as handled even when there is
    // neither.
    case kbEnter: {
      TButton* button = FocusedButton();
      if (button == nullptr) button = DefaultButton();
      if (button != nullptr) button->Press();
      return true;
    }
    default:
      break;
  }
  // Alt and J arrives as 0x24A; taking off 0x200 leaves 0x4A, 'J'. This also works while an input
  // line has the focus, since it runs before the child sees the key.
  if (key > kbAltBase && key < kbAltBase + 256) {
    if (TButton* button = ButtonWithHotKey(std::toupper(key - kbAltBase))) {
      Focus(button);
      button->Press();
      return true;
    }
  }
  return false;
}

void TDialog::HandleMouse(TEvent& event) {
  TRect screen = ScreenBounds();
  if (!screen.Contains(event.Where)) return;
  int x = event.Where.x - screen.a.x, y = event.Where.y - screen.a.y;
  // The same three cells in which Draw puts the close icon.
  if (CloseIcon && y == 0 && x >= 2 && x <= 4) {
    EndModal(cmCancel);
    ClearEvent(event);
    return;
  }
  TGroup::HandleEvent(event);
}

TButton* TDialog::DefaultButton() const {
  for (const auto& child : children_) {
    auto* button = dynamic_cast<TButton*>(child.get());
    if (button != nullptr && button->IsDefault()) return button;
  }
  return nullptr;
}

TButton* TDialog::FocusedButton() const {
  return dynamic_cast<TButton*>(Current());
}

TButton* TDialog::ButtonWithHotKey(int letter) const {
  // Zero stands for no letter and must not match a button whose HotKey() is 0.
  if (letter == 0) return nullptr;
  for (const auto& child : children_) {
    auto* button = dynamic_cast<TButton*>(child.get());
    if (button != nullptr && button->HotKey() == letter) return button;
  }
  return nullptr;
}

// ---- Static texts ----

std::vector<TTextLine> LayOutText(std::string_view text, int width, int height) {
  std::vector<TTextLine> lines;
  if (width <= 0 || height <= 0) return lines;
  // A leading 0x03 centres every line of the text and is not shown itself.
  const bool centre = !text.empty() && text[0] == '\x03';
  if (centre) text.remove_prefix(1);
  const auto w = static_cast<std::size_t>(width);
  const std::size_t n = text.size();
  auto is_break = [&](std::size_t i) { return text[i] == '\r' || text[i] == '\n'; };
  std::size_t p = 0;
  while (p < n && static_cast<int>(lines.size()) < height) {
    const std::string_view room = text.substr(p, w);
    // find gives npos when there is no break, so the minimum is then the size of the room: the
    // full width, or less at the end of the text.
    std::size_t end = p + std::min({room.find('\r'), room.find('\n'), room.size()});
    if (end < n && end - p == w && text[end] != ' ' && !is_break(end)) {
      // The line ends inside a word: break at the last blank, if there is one.
      std::size_t blank = text.substr(p, end - p).rfind(' ');
      // At width 10, "Hello wonderful" is first cut after "Hello wond"; the blank at 5 shortens
      // the line to "Hello". A word with no blank before it is cut at the width, and a blank at 0
      // does not count, as it would leave an empty line.
      if (blank != std::string_view::npos && blank > 0) end = p + blank;
    }
    TTextLine line{0, text.substr(p, end - p)};
    p = end;
    // A line break is used up once, CR LF as a single one, so two in a row give an empty line and
    // blanks after a break stay as indentation. Only where a line was wrapped are the following
    // blanks skipped.
    if (p < n && text[p] == '\r') {
      if (++p < n && text[p] == '\n') ++p;
    } else if (p < n && text[p] == '\n') {
      ++p;
    } else {
      while (p < n && text[p] == ' ') ++p;
    }
    if (centre) {
      // Trailing blanks would shift the centring. For a line of blanks only, npos + 1 is 0 and the
      // line becomes empty.
      line.Text = line.Text.substr(0, line.Text.find_last_not_of(' ') + 1);
      line.Indent = (w - line.Text.size()) / 2;
    }
    lines.push_back(line);
  }
  return lines;
}

void TStaticText::Draw(TCanvas& canvas) {
  const int w = Bounds.Width(), h = Bounds.Height();
  canvas.Fill({0, 0, w, h}, ' ', TextAttr());
  // The laid-out lines are views into this string, so it has to live until they are drawn.
  const std::string text = Text();
  const auto lines = LayOutText(text, w, h);
  for (std::size_t y = 0; y < lines.size(); ++y) {
    canvas.Text(static_cast<int>(lines[y].Indent), static_cast<int>(y), lines[y].Text, TextAttr());
  }
}

std::string TParamText::Text() const {
  // The parameter is read through its pointer on each call, so a redraw shows its present value;
  // the string must outlive its use here. A null pointer inserts empty text.
  return FormatStr(TStaticText::Text(), {param_ != nullptr ? std::string_view(*param_) : ""});
}

}  // namespace tv
