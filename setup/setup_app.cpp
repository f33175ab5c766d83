// The installer's application and the flow of an installation: welcome,
// target directory and space check, copying with the progress window,
// configuration edits, closing message.
#include "setup/setup_app.h"

#include <algorithm>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "setup/edit_files.h"
#include "setup/install.h"
#include "setup/paths.h"
#include "setup/strings.h"

namespace setup {

using tv::TRect;

// Redrawing is enough to show new progress: the two parameter texts hold pointers to the
// application's strings, which are changed before the broadcast is sent.
void TProgressDialog::HandleEvent(tv::TEvent& event) {
  tv::TDialog::HandleEvent(event);
  if (event.What == tv::evBroadcast && event.Command == tv::cmUpdateProgress) DrawView();
}

TSetupApp::TSetupApp(std::unique_ptr<tv::TBackend> backend, std::string_view program_path)
    : tv::TApplication(std::move(backend)) {
  Add(std::make_unique<TLineText>(
      TRect(0, tv::kScreenHeight - 1, tv::kScreenWidth, tv::kScreenHeight),
      "\x03Tab: nächstes Feld   Enter: bestätigen   Esc: abbrechen"_cp437));
  // This title stands until Run sets the one from SETUP.INF. Both lines are in place before the
  // file is loaded, since LoadSetupInfo may show a message box and end the program.
  TitleLine = Add(std::make_unique<TLineText>(TRect(0, 0, tv::kScreenWidth, 1), "\x03QUIM Setup"));
  LoadSetupInfo(program_path);
}

void TSetupApp::LoadSetupInfo(std::string_view program_path) {
  SourceDir = Cut(dos::FSplit(program_path).Dir, kMaxPath);
  if (Inf.Load(SourceDir + "SETUP.INF") != dos::kOk) {
    tv::MessageBox("Datei SETUP.INF nicht gefunden! Setup wird beendet.", {},
                   tv::mfError | tv::mfCancelButton);
    dos::Halt(1);
  }
  // A line that names no file would be asked for on every disk, for ever;
  // a checksum that cannot be read could not guard its file.
  if (auto fault = Inf.FindFault()) {
    tv::MessageBox(fault->What == TInfFault::kNoFile
                       ? "SETUP.INF ist fehlerhaft: die Zeile \"%s\" nennt keine Datei. "
                         "Setup wird beendet."_cp437
                       : "SETUP.INF ist fehlerhaft: die Prüfsumme \"%s\" ist unlesbar. "
                         "Setup wird beendet."_cp437,
                   {Cut(fault->Line, 40)}, tv::mfError | tv::mfCancelButton);
    dos::Halt(1);
  }
  if (SourceDir.empty()) SourceDir = "A:\\";
  // A quoted DEFDIR has lost only its closing quote when the line was read.
  TargetDir = Cut(Trim(Inf.GetInfString("SETUP", "DEFDIR", "")), kMaxPath);
}

// A missing key gives an empty text. Key names are compared without regard to case, so the mixed
// spellings of the callers (Welcome, DIR, Disk) do not matter.
std::string TSetupApp::SetupText(std::string_view key) const {
  return Trim(Inf.GetInfString("SETUP", key, ""));
}

void TSetupApp::SetTitle(std::string_view text) {
  TitleLine->SetText("\x03" + std::string(text));
  TitleLine->DrawView();
}

// Cancelling either dialog returns before a file is written. InstallFiles reports through Failed,
// and the configuration files are edited only while that is still 0; a failed edit sets it too, so
// one test chooses the closing message.
void TSetupApp::Run() {
  SetTitle(SetupText("TITLE"));
  if (ExecuteDialog(MakeWelcomeDialog()) != tv::cmOK) return;
  if (!AskTargetDir()) return;
  ShowProgress();
  InstallFiles(*this);
  if (Failed == 0) {
    if (auto failed = EditFiles(Inf, TargetDir)) {
      tv::MessageBox("Datei %s konnte nicht geändert werden!"_cp437, {*failed},
                     tv::mfError | tv::mfCancelButton);
      Failed = 1;
    }
  }
  HideProgress();
  if (Failed != 0) {
    tv::MessageBox(SetupText("ERROR"), {}, tv::mfInformation | tv::mfOKButton);
    return;
  }
  tv::MessageBox(SetupText("EXIT"), {}, tv::mfInformation | tv::mfOKButton);
  Finish();
}

// The directory dialog until the directory confirmed has room enough; false
// when it is cancelled.
bool TSetupApp::AskTargetDir() {
  const std::int32_t need_kb = Inf.GetInfInt("SETUP", "NEEDSPACE", 0);
  for (;;) {
    tv::TDialogData data{TargetDir};
    if (ExecuteDialog(MakeDirDialog(), &data) != tv::cmOK) return false;
    const std::string typed = Cut(data.at(0), kMaxPath);
    const std::string expanded = dos::FExpand(typed);
    // Cut to 79 characters, it would be another directory.
    TargetDir = expanded.size() <= kMaxPath ? expanded : typed;
    // The order counts: CheckSpace reads TargetDir, which holds the expanded path only when that
    // fits, and TargetDirUsable has by then refused a longer one. After a refusal the dialog opens
    // again with the last entry.
    if (TargetDirUsable(expanded) && CheckSpace(need_kb)) return true;
  }
}

// The drive must exist, and the directory must leave room for the names of
// the files within 79 characters: a cut name would be another file.
bool TSetupApp::TargetDirUsable(const std::string& expanded) {
  const unsigned flags = tv::mfError | tv::mfCancelButton;
  if (!DriveValid(expanded[0])) {
    tv::MessageBox("Das Laufwerk %s gibt es nicht.", {Cut(expanded, 2)}, flags);
    return false;
  }
  if (expanded.size() > kMaxPath) {
    tv::MessageBox("Das Verzeichnis ist zu lang: ein Pfad darf höchstens 79 Zeichen haben."_cp437,
                   {}, flags);
    return false;
  }
  // SETUP.LOG counts here too: for it, a directory of 69 characters without a closing backslash
  // gives 69 + 1 + 9 = 79 and passes, and one of 70 is refused.
  if (auto name = FileTooLong(Inf, expanded)) {
    tv::MessageBox(
        "Das Verzeichnis ist zu lang für die Datei %s: ein Pfad darf höchstens "
        "79 Zeichen haben."_cp437,
        {Cut(*name, 24)}, flags);
    return false;
  }
  return true;
}

// Leaves the user in the installed directory, as far as this process goes.
void TSetupApp::Finish() {
  std::string drive = UpperCase(Cut(TargetDir, 1));
  if (drive.empty() || drive[0] < 'A' || drive[0] > 'Z') return;
  dos::SetCurrentDrive(drive[0] - 'A');
  Completed = dos::ChDir(TargetDir) == dos::kOk;
}

bool TSetupApp::CheckSpace(std::int32_t need_kb) {
  std::string drive = UpperCase(Cut(TargetDir, 1));
  // Without a drive letter this stays -1, which divided by 1024 becomes 0 and so passes only when
  // nothing is needed, as when NEEDSPACE is missing. With NEEDSPACE at 2048, 2097152 free bytes
  // pass and 2097151 (2047 KB) do not.
  std::int64_t free_bytes = -1;
  if (!drive.empty() && drive[0] >= 'A' && drive[0] <= 'Z') {
    // DiskFree counts A as 1, unlike SetCurrentDrive and DriveExists, which count it as 0.
    free_bytes = dos::DiskFree(drive[0] - 'A' + 1);
  }
  // In 64 bits: the free kilobytes of a modern disk do not fit in 32.
  if (free_bytes / 1024 >= need_kb) return true;
  tv::MessageBox(SetupText("SPACE"), {}, tv::mfError | tv::mfCancelButton);
  return false;
}

// ---- Dialogs ----

std::unique_ptr<tv::TDialog> TSetupApp::MakeFormDialog(int width, int height,
                                                       const std::string& text, int text_bottom,
                                                       int input_row, int button_row) const {
  auto dialog = std::make_unique<tv::TDialog>(TRect(0, 0, width, height), SetupText("CAPTION"));
  dialog->CloseIcon = false;
  dialog->Add(std::make_unique<tv::TStaticText>(TRect(2, 2, width - 2, text_bottom), text));
  // Row 0 means no input line. Where there is one, its text is the data.at(0) that AskTargetDir
  // and DiskPrompt read back.
  if (input_row > 0) {
    dialog->Add(
        std::make_unique<tv::TInputLine>(TRect(3, input_row, width - 2, input_row + 1), kMaxPath));
  }
  dialog->Add(std::make_unique<tv::TButton>(TRect(10, button_row, 22, button_row + 2), "O~K~",
                                            tv::cmOK, true));
  dialog->Add(std::make_unique<tv::TButton>(TRect(26, button_row, 38, button_row + 2), "Abbruch",
                                            tv::cmCancel, false));
  return dialog;
}

std::unique_ptr<tv::TDialog> TSetupApp::MakeWelcomeDialog() const {
  return MakeFormDialog(52, 9, SetupText("Welcome"), 6, 0, 6);
}

std::unique_ptr<tv::TDialog> TSetupApp::MakeDirDialog() const {
  return MakeFormDialog(48, 9, SetupText("DIR"), 4, 4, 6);
}

std::unique_ptr<tv::TDialog> TSetupApp::MakeDiskDialog(std::string_view disk_name,
                                                       std::string_view missing) const {
  // One row more than the directory dialog: the text takes rows 2 and 3, the missing file row 4,
  // the input line row 5 and the buttons rows 7 and 8.
  auto dialog = MakeFormDialog(48, 10, tv::FormatStr(SetupText("Disk"), {disk_name}), 4, 5, 7);
  dialog->Add(std::make_unique<tv::TStaticText>(TRect(3, 4, 46, 5),
                                                "Nicht gefunden: " + std::string(missing)));
  return dialog;
}

// ---- Progress window ----

void TSetupApp::ShowProgress() {
  if (progress_ != nullptr) return;
  auto window = std::make_unique<TProgressDialog>(TRect(0, 0, 48, 6), SetupText("CAPTION"));
  window->CloseIcon = false;
  progress_text_.clear();
  progress_line_.clear();  // until the copying knows how much there is
  copied_bytes_ = 0;
  window->Add(std::make_unique<tv::TParamText>(TRect(2, 2, 46, 4), "\x03%s", &progress_text_));
  window->Add(std::make_unique<tv::TParamText>(TRect(2, 4, 46, 5), "\x03%s", &progress_line_));
  // The desktop holds the window and progress_ only points to it, so HideProgress clears the
  // pointer when it removes the window.
  progress_ = static_cast<TProgressDialog*>(Desktop().InsertWindow(std::move(window)));
  Redraw();
}

void TSetupApp::SetProgressText(std::string_view format, std::optional<std::string_view> param) {
  progress_text_ = Cut(param ? tv::FormatStr(format, {*param}) : std::string(format), kMaxString);
  tv::Message(progress_, tv::evBroadcast, tv::cmUpdateProgress);
}

void TSetupApp::SetProgressTotal(std::optional<std::uint64_t> total) {
  total_bytes_ = total;
  progress_line_ = ProgressLine();
  tv::Message(progress_, tv::evBroadcast, tv::cmUpdateProgress);
}

// TTarget::Store calls this after each successful write, which is where keys are read during a
// copy. Pending events are taken one by one, and those other than Esc and Ctrl-C are dropped.
// False makes Store end the copy, and CopyFile then sets Failed without an error message.
bool TSetupApp::AdvanceProgress(std::uint64_t bytes) {
  copied_bytes_ += bytes;
  if (std::string line = ProgressLine(); line != progress_line_) {
    progress_line_ = std::move(line);
    tv::Message(progress_, tv::evBroadcast, tv::cmUpdateProgress);
  }
  while (auto event = PollEvent()) {
    const bool stop_key =
        event->What == tv::evKeyDown && (event->Key == tv::kbEsc || event->Key == tv::kbCtrlC);
    if (stop_key &&
        tv::MessageBox("Installation abbrechen?", {},
                       tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton) == tv::cmYes) {
      return false;
    }
  }
  return true;
}

// A bar of 32 cells and the per cent of all bytes, or the kilobytes.
std::string TSetupApp::ProgressLine() const {
  if (!total_bytes_) return std::to_string(copied_bytes_ / 1024) + " KB kopiert";
  constexpr std::uint64_t kBar = 32;
  const std::uint64_t total = std::max<std::uint64_t>(*total_bytes_, 1);
  // A total of 0 shows a finished bar, and the minimum of 1 above keeps the divisions defined.
  // Bytes beyond the total are capped, or kBar - filled would wrap below zero.
  const std::uint64_t done = *total_bytes_ == 0 ? total : std::min(copied_bytes_, total);
  // Rounded down: 250 of 1000 bytes fill 8 of the 32 cells and show 25 %, while 999 fill 31 and
  // show 99 %, so the bar is full only at the end.
  const std::uint64_t filled = done * kBar / total;
  return std::string(filled, '\xDB') + std::string(kBar - filled, '\xB0') + " " +
         std::to_string(done * 100 / total) + " %";
}

// Does nothing without a window; the cleared pointer lets ShowProgress open a new one.
void TSetupApp::HideProgress() {
  if (progress_ == nullptr) return;
  Desktop().Remove(progress_);
  progress_ = nullptr;
  Redraw();
}

}  // namespace setup
