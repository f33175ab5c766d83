// The views of the windowing layer: the base view, groups of views, dialogs
// with their double frame, title and shadow, and the controls the installer
// puts into them (static and parameter texts, the input line, buttons).
// Every view draws itself into a TCanvas; the application redraws the whole
// screen from its views whenever something may have changed.
//
// Operations:
//   TView          - base of every view: bounds, owner, drawing, events, data exchange
//   TGroup         - views that own views: drawing in order, focus, Tab order
//   TDialog        - a framed modal window; ends with the command of a button
//   TStaticText    - text wrapped at blanks, "\x03" at its start centres it (dialogs, line views)
//   TParamText     - a static text formatted from a string the program keeps (progress window)
//   TInputLine     - one line of editable text (directory and disk dialogs)
//   TButton        - a button with a ~hot key~ label and a command (every dialog)
//   colours        - the attributes of the colour scheme
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tv/screen.h"

namespace tv {

// Commands that end a dialog, and the broadcast of the progress window.
constexpr int cmOK = 10;
constexpr int cmCancel = 11;
constexpr int cmYes = 12;
constexpr int cmNo = 13;
constexpr int cmUpdateProgress = 3000;

namespace colours {
constexpr std::uint8_t kDesktop = 0x71;  // blue on light grey, with the pattern below
constexpr unsigned char kDesktopPattern = 0xB0;
constexpr std::uint8_t kMenuBar = 0x70;  // black on light grey
constexpr std::uint8_t kDialog = 0x70;
constexpr std::uint8_t kFrame = 0x7F;  // the frame and the title
constexpr std::uint8_t kStaticText = 0x70;
constexpr std::uint8_t kInputNormal = 0x30;  // black on cyan
constexpr std::uint8_t kInputSelected = 0x1F;
constexpr std::uint8_t kInputArrow = 0x3A;
constexpr std::uint8_t kButtonNormal = 0x20;  // black on green
constexpr std::uint8_t kButtonDefault = 0x2B;
constexpr std::uint8_t kButtonFocused = 0x2F;
constexpr std::uint8_t kButtonHotKey = 0x2E;
constexpr std::uint8_t kButtonShadow = 0x70;
constexpr std::uint8_t kShadow = 0x08;
}  // namespace colours

class TGroup;

// The data of a dialog: one string for each view that holds data (the input
// lines), in the order they were inserted.
using TDialogData = std::vector<std::string>;

class TView {
 public:
  explicit TView(const TRect& bounds) : Bounds(bounds) {}
  virtual ~TView() = default;
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  virtual void Draw(TCanvas& canvas) = 0;
  virtual void HandleEvent(TEvent& event);
  virtual bool Selectable() const { return false; }
  virtual void SetFocused(bool focused) { focused_ = focused; }
  bool Focused() const { return focused_; }

  // Data exchange (ExecuteDialog): views that hold data take one string.
  virtual bool HoldsData() const { return false; }
  virtual void SetData(const std::string& /*data*/) {}
  virtual std::string GetData() const { return {}; }

  // Redraws the screen now, so that this view shows what it holds.
  void DrawView();
  // The view's bounds in screen cells.
  TRect ScreenBounds() const;

  static void ClearEvent(TEvent& event) { event.What = evNothing; }

  TRect Bounds;  // relative to the owner
  TGroup* Owner = nullptr;

 private:
  bool focused_ = false;
};

class TGroup : public TView {
 public:
  using TView::TView;

  // Takes the view into the group, on top of the others; returns it.
  TView* Insert(std::unique_ptr<TView> view);
  template <class T>
  T* Add(std::unique_ptr<T> view) {
    return static_cast<T*>(Insert(std::move(view)));
  }
  // Takes the view out of the group and hands it back.
  std::unique_ptr<TView> Remove(TView* view);

  void Draw(TCanvas& canvas) override;
  void HandleEvent(TEvent& event) override;

  TView* Current() const { return current_; }
  void Focus(TView* view);
  void SelectNext(bool backwards);
  TView* ViewAt(TPoint where) const;  // the topmost child under a screen cell

  void SetDataList(const TDialogData& data);
  TDialogData GetDataList() const;

 protected:
  std::vector<std::unique_ptr<TView>> children_;

 private:
  TView* current_ = nullptr;
};

class TButton;

// A framed window that runs modally (ExecuteDialog) or stays open beside the
// input (the progress window). Tab and Shift-Tab move the focus, Enter
// presses the focused or the default button, Esc cancels, Alt and a hot key
// press that button; cmOK, cmCancel, cmYes and cmNo end it.
class TDialog : public TGroup {
 public:
  TDialog(const TRect& bounds, std::string title);

  void Draw(TCanvas& canvas) override;
  void HandleEvent(TEvent& event) override;

  std::string Title;
  bool CloseIcon = true;  // "[■]" at the top left; a click cancels
  bool Centred = true;    // placed in the middle of the desktop when inserted

  bool Ended() const { return end_command_ != 0; }
  int EndCommand() const { return end_command_; }
  void EndModal(int command) { end_command_ = command; }
  void Restart() { end_command_ = 0; }

 private:
  TButton* DefaultButton() const;
  TButton* FocusedButton() const;
  TButton* ButtonWithHotKey(int letter) const;
  bool HandleKey(int key);
  void HandleMouse(TEvent& event);

  int end_command_ = 0;
};

class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, std::string text) : TView(bounds), text_(std::move(text)) {}

  void Draw(TCanvas& canvas) override;
  void SetText(std::string text) { text_ = std::move(text); }

 protected:
  virtual std::string Text() const { return text_; }
  virtual std::uint8_t TextAttr() const { return colours::kStaticText; }

 private:
  std::string text_;
};

// One line of a laid-out text: a view into the text, shown `Indent`
// columns from the left.
struct TTextLine {
  std::size_t Indent = 0;
  std::string_view Text;
  bool operator==(const TTextLine&) const = default;
};

// Lays `text` out in a `width` x `height` area: wrapped at blanks (a word
// longer than a line is cut), broken at CR and LF, cut at the area's end;
// a leading "\x03" centres every line. One line for each shown, as views
// into `text`, which must outlive them: texts are laid out at every drawing.
std::vector<TTextLine> LayOutText(std::string_view text, int width, int height);

class TParamText : public TStaticText {
 public:
  // Shows FormatStr(format, *param) as the param is at every drawing.
  TParamText(const TRect& bounds, std::string format, const std::string* param)
      : TStaticText(bounds, std::move(format)), param_(param) {}

 protected:
  std::string Text() const override;

 private:
  const std::string* param_;
};

class TInputLine : public TView {
 public:
  TInputLine(const TRect& bounds, std::size_t max_length)
      : TView(bounds), max_length_(max_length) {}

  void Draw(TCanvas& canvas) override;
  void HandleEvent(TEvent& event) override;
  bool Selectable() const override { return true; }
  void SetFocused(bool focused) override;  // the focus selects the whole text

  bool HoldsData() const override { return true; }
  void SetData(const std::string& data) override;
  std::string GetData() const override { return text_; }

 private:
  bool HasSelection() const { return sel_end_ > sel_start_; }
  void DeleteSelection();
  void Deselect() { sel_start_ = sel_end_ = 0; }
  bool Edit(int key);
  void ScrollToCursor();

  std::size_t max_length_;
  std::string text_;
  std::size_t cursor_ = 0, first_ = 0, sel_start_ = 0, sel_end_ = 0;
};

class TButton : public TView {
 public:
  // `label` marks its hot key with a tilde pair, as "O~K~".
  TButton(const TRect& bounds, std::string label, int command, bool is_default);

  void Draw(TCanvas& canvas) override;
  void HandleEvent(TEvent& event) override;
  bool Selectable() const override { return true; }

  // Shows the button pressed for a moment, then sends its command.
  void Press();
  int HotKey() const { return hot_key_; }  // the upper-case letter, or 0
  bool IsDefault() const { return is_default_; }

 private:
  std::string label_;
  int command_;
  bool is_default_;
  int hot_key_ = 0;
  bool pressed_ = false;
};

}  // namespace tv
