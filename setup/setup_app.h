// The installer's application: the screen with its title row and bottom
// notice, the dialogs, the checks of the target directory, the progress
// window and the order of the steps of an installation.
//
// Operations (and who uses them), one "- " item each, so that a reflow of
// the comment never runs two items together:
//   - TSetupApp (constructor): the screen and the SETUP.INF beside the program; ends the
//     program with 1 without it or when it names no file (main)
//   - TSetupApp::Run: the installation flow (main)
//   - TSetupApp::SetupText: the text of a key of [SETUP], trimmed (every dialog and message)
//   - TSetupApp::SetTitle: the title row's text, centred (Run)
//   - TSetupApp::CheckSpace: whether the target drive has the kilobytes free, else the SPACE
//     message (AskTargetDir)
//   - TSetupApp::ShowProgress, SetProgressText, HideProgress: the progress window
//     (InstallFiles)
//   - TSetupApp::SetProgressTotal, AdvanceProgress: how far the copying has got, and the
//     question whether to stop on Esc or Ctrl+C (InstallFiles, CopyFile)
//   - TSetupApp::MakeWelcomeDialog, MakeDirDialog, MakeDiskDialog: the three dialogs (Run,
//     DiskPrompt)
//   - TLineText: a static text in the colours of a menu bar (the top and bottom rows)
//   - TProgressDialog: a dialog that redraws itself on cmUpdateProgress (the progress window)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tv/app.h"
#include "platform/tv/views.h"
#include "setup/inf_file.h"

namespace setup {

class TLineText : public tv::TStaticText {
 public:
  using tv::TStaticText::TStaticText;

 protected:
  std::uint8_t TextAttr() const override { return tv::colours::kMenuBar; }
};

class TProgressDialog : public tv::TDialog {
 public:
  using tv::TDialog::TDialog;
  void HandleEvent(tv::TEvent& event) override;
};

class TSetupApp : public tv::TApplication {
 public:
  // `program_path` is the DOS path of the running installer: SETUP.INF and
  // the sources are looked for beside it.
  TSetupApp(std::unique_ptr<tv::TBackend> backend, std::string_view program_path);

  void Run();

  std::string SetupText(std::string_view key) const;
  void SetTitle(std::string_view text);
  bool CheckSpace(std::int32_t need_kb);

  void ShowProgress();
  void SetProgressText(std::string_view format, std::optional<std::string_view> param);
  void HideProgress();

  // The bytes all files will come to, when SETUP.INF tells them all: the
  // progress is then shown in per cent, else in kilobytes copied.
  void SetProgressTotal(std::optional<std::uint64_t> total);
  // Counts bytes copied into the progress line. A waiting Esc or Ctrl+C
  // asks whether to stop the installation; false when the user said so.
  bool AdvanceProgress(std::uint64_t bytes);

  std::unique_ptr<tv::TDialog> MakeWelcomeDialog() const;
  std::unique_ptr<tv::TDialog> MakeDirDialog() const;
  // `missing` is the file looked for, named below the SETUP text.
  std::unique_ptr<tv::TDialog> MakeDiskDialog(std::string_view disk_name,
                                              std::string_view missing) const;

  std::string SourceDir;   // where the sources are; the disk prompt may change it
  std::string TargetDir;   // the installation directory, a full path once confirmed
  int Failed = 0;          // 1 once a file failed or a disk prompt was cancelled
  bool Completed = false;  // the flow ended in the installed directory
  TInfFile Inf;
  TLineText* TitleLine = nullptr;

 private:
  void LoadSetupInfo(std::string_view program_path);
  bool AskTargetDir();
  bool TargetDirUsable(const std::string& expanded);
  void Finish();
  std::unique_ptr<tv::TDialog> MakeFormDialog(int width, int height, const std::string& text,
                                              int text_bottom, int input_row, int button_row) const;
  std::string ProgressLine() const;

  TProgressDialog* progress_ = nullptr;
  std::string progress_text_;
  std::string progress_line_;  // the bar and per cent, or the kilobytes copied
  std::optional<std::uint64_t> total_bytes_;
  std::uint64_t copied_bytes_ = 0;
};

}  // namespace setup
