// The user word list "lexikulo.neu": the words that players accepted
// although the dictionary lacks them, one a line (CR LF), appended in the
// order of acceptance and valid in every later game. Nothing reads the file
// while Work.UserListExists is false; it is opened only for one lookup, one
// scan or one append at a time.
#pragma once

#include <functional>
#include <string_view>

namespace lexikulo {

// The list's file name, in the current directory.
constexpr std::string_view kUserListName = "lexikulo.neu";

// Whether `Word` is a whole line of the list, byte for byte. False while
// Work.UserListExists is false or the file cannot be read. Used by the move
// validation.
bool IsUserWord(std::string_view Word);

// Calls `visit` with each line of the list in file order (at most 255
// characters of each) until it returns false. Returns false, without a
// call, while Work.UserListExists is false or the file cannot be read. Used
// by IsUserWord and the pattern search.
bool ScanUserList(const std::function<bool(std::string_view line)>& visit);

// What appending a word came to; the move validation shows the message
// that belongs to each failure.
enum class TUserListAppend {
  kStored,          // the word is in the list now
  kCreateFailed,    // the list could not be created (no room or write-protected)
  kTooLittleSpace,  // the drive lacks the room for the line
  kAppendFailed,    // the list could not be opened for appending
  kWriteFailed,     // writing stopped short (a full disk): the list is as it was
};

// Appends `Word` as a line where the list's text ends (at its first ^Z,
// where the reader stops, keeping what follows). Without a list
// (Work.UserListExists false) it creates a new one, replacing any file of
// that name, and sets Work.UserListExists. No failure leaves part of a
// line or loses a byte of the list. Used by the move validation when a
// player accepts an unknown word.
TUserListAppend AppendUserWord(std::string_view Word);

}  // namespace lexikulo
