// Buttons: a green face with a shadow, the hot key letter highlighted; a
// press shows the face moved onto its shadow for a moment, then sends the
// button's command to the modal loop.
#include <algorithm>
#include <cctype>

#include "platform/tv/app.h"
#include "platform/tv/views.h"

namespace tv {

// The hot key is the letter after the first tilde, in upper case: "O~K~" gives K. A label without
// a tilde, such as "Abbruch", leaves hot_key_ at its initial value.
TButton::TButton(const TRect& bounds, std::string label, int command, bool is_default)
    : TView(bounds), label_(std::move(label)), command_(command), is_default_(is_default) {
  auto tilde = label_.find('~');
  if (tilde != std::string::npos && tilde + 1 < label_.size() && label_[tilde + 1] != '~') {
    hot_key_ = std::toupper(static_cast<unsigned char>(label_[tilde + 1]));
  }
}

void TButton::Draw(TCanvas& canvas) {
  // The last column is kept for the shadow, or for the face when it moves right by one during a
  // press.
  const int w = Bounds.Width(), face = w - 1;
  const int shift = pressed_ ? 1 : 0;
  const std::uint8_t attr = Focused()     ? colours::kButtonFocused
                            : is_default_ ? colours::kButtonDefault
                                          : colours::kButtonNormal;
  canvas.Fill({0, 0, w, 2}, ' ', colours::kDialog);
  canvas.Fill({shift, 0, shift + face, 1}, ' ', attr);
  int shown = 0;
  for (char c : label_) shown += c != '~';
  // Tildes take no cell and are not counted: "~N~ein" shows 4 characters, so on a face of 9 it
  // starts at column 3.
  int x = shift + std::max(0, (face - shown + 1) / 2);
  bool hot = false;
  for (char c : label_) {
    if (c == '~') {
      hot = !hot;
      continue;
    }
    if (x >= shift && x < shift + face) {
      canvas.Put(x, 0, static_cast<unsigned char>(c), hot ? colours::kButtonHotKey : attr);
    }
    ++x;
  }
  // The shadow is made of half blocks, lower half at the right and upper half beneath. A pressed
  // button shows none.
  if (!pressed_) {
    canvas.Put(w - 1, 0, 0xDC, colours::kButtonShadow);
    canvas.Fill({1, 1, w, 2}, 0xDF, colours::kButtonShadow);
  }
}

void TButton::HandleEvent(TEvent& event) {
  if (event.What == evMouseDown || (event.What == evKeyDown && event.Key == ' ')) {
    Press();
    ClearEvent(event);
  }
}

void TButton::Press() {
  TApplication* app = Application();
  if (app == nullptr) return;
  pressed_ = true;
  DrawView();
  app->Pause(100);
  pressed_ = false;
  DrawView();
  TEvent command;
  command.What = evCommand;
  command.Command = command_;
  // The command is queued, not handled here, so the modal loop takes it up only after this
  // button's event handler has returned.
  app->PutEvent(command);
}

}  // namespace tv
