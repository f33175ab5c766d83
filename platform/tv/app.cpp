// The application: the screen of views, the modal loop, broadcasts and the
// message boxes.
#include "platform/tv/app.h"

#include <vector>

#include "platform/cp437/cp437.h"

namespace tv {
namespace {
// Points to the current application without owning it; the constructor sets it and the destructor
// clears it.
TApplication* g_application = nullptr;
}  // namespace

// Null while no application exists, so callers have to test the result, as MessageBox and
// TButton::Press do.
TApplication* Application() {
  return g_application;
}

// Windows are painted in the order of children_, each followed by its shadow, so a later window
// and its shadow fall over the earlier ones.
void TDesktop::Draw(TCanvas& canvas) {
  canvas.Fill({0, 0, Bounds.Width(), Bounds.Height()}, colours::kDesktopPattern, colours::kDesktop);
  for (const auto& window : children_) {
    TCanvas sub = canvas.Sub(window->Bounds);
    window->Draw(sub);
    // The shadow: two columns to the right and one row below, one cell down
    // and two cells in.
    const TRect& b = window->Bounds;
    // The far corner of the bounds lies just outside the window. For one at (20, 7) to (60, 16)
    // this shades columns 60 and 61 in rows 8 to 16, and the loop below shades columns 22 to 59 of
    // row 16.
    for (int y = b.a.y + 1; y <= b.b.y; ++y) {
      canvas.Shade(b.b.x, y, colours::kShadow);
      canvas.Shade(b.b.x + 1, y, colours::kShadow);
    }
    for (int x = b.a.x + 2; x < b.b.x; ++x) canvas.Shade(x, b.b.y, colours::kShadow);
  }
}

TDialog* TDesktop::InsertWindow(std::unique_ptr<TDialog> window) {
  if (window->Centred) {
    int w = window->Bounds.Width(), h = window->Bounds.Height();
    // Positions are relative to the desktop, not the screen: on its 23 rows a box 9 high starts at
    // row 7, which is screen row 8. An odd cell left over goes to the right or the bottom.
    int x = (Bounds.Width() - w) / 2, y = (Bounds.Height() - h) / 2;
    window->Bounds = {x, y, x + w, y + h};
  }
  return Add(std::move(window));
}

TApplication::TApplication(std::unique_ptr<TBackend> backend)
    : TGroup({0, 0, kScreenWidth, kScreenHeight}), backend_(std::move(backend)) {
  desktop_ = Add(std::make_unique<TDesktop>(TRect(0, 1, kScreenWidth, kScreenHeight - 1)));
  g_application = this;
}

TApplication::~TApplication() {
  // If another application has been constructed since, the pointer is that one's and must stay.
  if (g_application == this) g_application = nullptr;
}

int TApplication::ExecuteDialog(std::unique_ptr<TDialog> dialog, TDialogData* data) {
  if (data != nullptr) dialog->SetDataList(*data);
  TDialog* shown = desktop_->InsertWindow(std::move(dialog));
  int command = ExecView(*shown);
  // The data has to be fetched before Remove, which ends the dialog's stay on the desktop. After
  // cmCancel the caller's data keeps its old values.
  if (data != nullptr && command != cmCancel) *data = shown->GetDataList();
  desktop_->Remove(shown);
  Redraw();
  return command;
}

// Keys typed while the program was busy were meant for what the user saw
// then, not for a dialog that has just appeared.
int TApplication::ExecView(TDialog& dialog) {
  dialog.Restart();
  backend_->FlushInput();
  Redraw();
  while (!dialog.Ended()) {
    TEvent event = NextEvent();
    // Clicks outside the dialog are dropped, which is what makes it modal; keys and commands are
    // passed on wherever the mouse is.
    if (event.What != evMouseDown || dialog.ScreenBounds().Contains(event.Where)) {
      dialog.HandleEvent(event);
    }
    Redraw();
  }
  return dialog.EndCommand();
}

// Queued events go before new input, so the command of a pressed button is handled before the next
// key. With an empty queue this waits in the backend.
TEvent TApplication::NextEvent() {
  if (pending_.empty()) return backend_->WaitEvent();
  TEvent event = pending_.front();
  pending_.pop_front();
  return event;
}

// Rebuilds the whole screen from the views each time, so a removed or moved window leaves nothing
// behind.
void TApplication::Redraw() {
  screen_.Clear();
  TCanvas canvas(screen_, {0, 0}, Bounds);
  Draw(canvas);
  backend_->Present(screen_);
}

// Bypasses the queue and the modal loop: the receiver has handled the event when this returns. It
// works on a local event, so the caller doesn't see what it changes there.
void Message(TView* receiver, TEventWhat what, int command, void* info) {
  if (receiver == nullptr) return;
  TEvent event;
  event.What = what;
  event.Command = command;
  event.Info = info;
  receiver->HandleEvent(event);
}

// ---- Message boxes ----

int MessageBox(std::string_view text, TFormatParams params, unsigned flags) {
  TApplication* app = Application();
  if (app == nullptr) return cmCancel;
  static const char* const kTitles[] = {"Warnung", "Fehler", "Information", "Bestätigen"};
  struct Choice {
    unsigned flag;
    const char* label;
    int command;
  };
  static const Choice kButtons[] = {{mfYesButton, "~J~a", cmYes},
                                    {mfNoButton, "~N~ein", cmNo},
                                    {mfOKButton, "O~K~", cmOK},
                                    {mfCancelButton, "Abbruch", cmCancel}};
  // The low two bits of the flags choose the title: 0x0103, a confirmation with a yes button,
  // gives index 3.
  auto box = std::make_unique<TDialog>(TRect(0, 0, 40, 9), cp437::FromUtf8(kTitles[flags & 3]));
  box->Add(std::make_unique<TStaticText>(TRect(3, 2, 37, 6), FormatStr(text, params)));
  std::vector<const Choice*> chosen;
  for (const Choice& c : kButtons) {
    if ((flags & c.flag) != 0) chosen.push_back(&c);
  }
  const int n = static_cast<int>(chosen.size());
  // Buttons are 10 wide with gaps of 2, centred as a row: two take 22 columns and start at column
  // 9, three take 34 and start at 3.
  int x = (40 - (n * 10 + (n - 1) * 2)) / 2;
  for (const Choice* c : chosen) {
    box->Add(std::make_unique<TButton>(TRect(x, 6, x + 10, 8), c->label, c->command,
                                       c == chosen.front()));
    x += 12;
  }
  return app->ExecuteDialog(std::move(box));
}

}  // namespace tv
