// The application of the windowing layer: the screen with its desktop, the
// modal execution of dialogs, broadcast messages, the message boxes and the
// string formatting that the texts of dialogs go through. There is one
// application at a time; it owns the backend and restores the screen when
// it is destroyed.
//
// Operations:
//   TApplication           - the screen: the desktop in rows 1 to 23, the top and bottom rows
//                            left to the program's own line views (setup's TSetupApp)
//   TApplication::ExecuteDialog - runs a dialog modally with data in and out (every dialog);
//                            what was typed ahead before it is discarded
//   TApplication::PollEvent - a key or click already waiting (setup, while it copies)
//   TApplication::Redraw   - draws every view and shows the screen (TView::DrawView)
//   Application            - the application that exists now (message boxes, DrawView)
//   Message                - hands an event to one view at once (the progress broadcast)
//   MessageBox             - a 40 x 9 box with a typed title and buttons (setup's messages)
//   FormatStr              - "%s", "%S", "%d" and "%%" filled from parameters (texts of dialogs)
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/tv/screen.h"
#include "platform/tv/views.h"

namespace tv {

// The shaded background and the windows on it.
class TDesktop : public TGroup {
 public:
  using TGroup::TGroup;
  void Draw(TCanvas& canvas) override;
  // Inserts a window, centring it when it asks for that.
  TDialog* InsertWindow(std::unique_ptr<TDialog> window);
};

class TApplication : public TGroup {
 public:
  explicit TApplication(std::unique_ptr<TBackend> backend);
  ~TApplication() override;

  TDesktop& Desktop() { return *desktop_; }

  // Copies `data` into the dialog (when given), runs it modally, copies the
  // data back unless it ended with cmCancel, disposes of it and returns the
  // command that ended it.
  int ExecuteDialog(std::unique_ptr<TDialog> dialog, TDialogData* data = nullptr);

  // Runs a dialog that is already on the desktop until it ends.
  int ExecView(TDialog& dialog);

  // Queues an event for the modal loop (buttons send their commands so).
  void PutEvent(const TEvent& event) { pending_.push_back(event); }

  // A key press or click that is waiting, without waiting for one.
  std::optional<TEvent> PollEvent() { return backend_->PollEvent(); }

  void Redraw();
  void Pause(unsigned ms) { backend_->Pause(ms); }

 private:
  TEvent NextEvent();

  std::unique_ptr<TBackend> backend_;
  TDesktop* desktop_;
  TScreen screen_;
  std::deque<TEvent> pending_;
};

TApplication* Application();

// Hands the event to `receiver` at once.
void Message(TView* receiver, TEventWhat what, int command, void* info = nullptr);

// ---- Formatting ----

using TFormatParam = std::variant<std::string_view, std::int32_t>;
using TFormatParams = std::initializer_list<TFormatParam>;

// Copies `format`, putting the parameters in order in place of "%s" and
// "%S" (a string, a number in decimal) and "%d" (a number, a string as it
// is); "%%" gives "%". A "%" before anything else stays as it is, and a
// placeholder without a parameter left gives nothing.
std::string FormatStr(std::string_view format, TFormatParams params = {});

// ---- Message boxes ----

enum TMessageBoxFlags : unsigned {
  mfWarning = 0x0000,
  mfError = 0x0001,
  mfInformation = 0x0002,
  mfConfirmation = 0x0003,
  mfYesButton = 0x0100,
  mfNoButton = 0x0200,
  mfOKButton = 0x0400,
  mfCancelButton = 0x0800,
};

// A 40 x 9 box in the middle of the desktop: the title names the type
// ("Warnung", "Fehler", "Information", "Bestätigen"), the text is `text`
// formatted with `params`, the buttons ("~J~a", "~N~ein", "O~K~",
// "Abbruch") stand in that order, the first of them the default. Returns
// the command of the button that closed it (cmCancel for Esc).
int MessageBox(std::string_view text, TFormatParams params, unsigned flags);

}  // namespace tv
