// The directory search (FindFirst / FindNext). The whole listing is taken
// at FindFirst and handed out in byte order of the names, so that what the
// programs list never depends on the host's directory order.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {

struct TDirSearch::Impl {
  std::vector<TSearchRec> found;
  std::size_t next = 0;
};

namespace {

// As DOS: plain files always; hidden files and directories only when asked
// for; anything that is neither a file nor a directory never.
bool Wanted(const struct stat& st, std::uint8_t entry_attr, std::uint8_t wanted) {
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
  std::uint8_t special = entry_attr & (kHidden | kDirectory);
  return (special & ~wanted) == 0;
}

int ListDirectory(const std::string& host_dir, std::string_view pattern, std::uint8_t attr,
                  std::vector<TSearchRec>& found) {
  internal::TDirReader listing(host_dir);
  if (listing.OpenError() != 0) {
    int code = internal::FromErrno(listing.OpenError(), kPathNotFound);
    return code == kFileNotFound ? kPathNotFound : code;
  }
  while (const char* host_name = listing.Next()) {
    std::string name = cp437::FromUtf8(host_name);
    if (!internal::MatchWildcard(pattern, name)) continue;
    struct stat st {};
    if (::fstatat(listing.Fd(), host_name, &st, 0) != 0) continue;
    std::uint8_t entry_attr = internal::AttrOf(st.st_mode, host_name);
    if (!Wanted(st, entry_attr, attr)) continue;
    found.push_back({std::move(name), entry_attr, S_ISREG(st.st_mode) ? st.st_size : 0});
  }
  std::sort(found.begin(), found.end(),
            [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
  return kOk;
}

}  // namespace

TDirSearch::TDirSearch() : impl_(std::make_unique<Impl>()) {}
TDirSearch::~TDirSearch() = default;

int TDirSearch::FindFirst(std::string_view pattern, std::uint8_t attr, TSearchRec& rec) {
  impl_->found.clear();
  impl_->next = 0;
  std::string_view name = internal::LastComponent(pattern);
  std::string_view dir = pattern.substr(0, pattern.size() - name.size());
  if (name.empty()) return kNoMoreFiles;
  internal::Resolved where = internal::Resolve(dir);
  if (where.code != kOk) return kPathNotFound;
  int code = ListDirectory(where.host, name, attr, impl_->found);
  if (code != kOk) return code;
  return FindNext(rec);
}

int TDirSearch::FindNext(TSearchRec& rec) {
  if (impl_->next >= impl_->found.size()) return kNoMoreFiles;
  rec = impl_->found[impl_->next++];
  return kOk;
}

}  // namespace dos
