// The whole-buffer forms of implode and explode, over the callback forms.
#include <algorithm>

#include "platform/dcl/dcl.h"

namespace dcl {
namespace {

// The position lives inside the callback, so each call goes on where the last one stopped; at the
// end n is 0, the sign that the input is over. The bytes are not copied, so they must outlive the
// callback.
ReadCallback ReaderOf(std::span<const unsigned char> in) {
  return [in, at = std::size_t{0}](unsigned char* buf, std::size_t size) mutable {
    const std::size_t n = std::min(size, in.size() - at);
    std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at), n, buf);
    at += n;
    return n;
  };
}

WriteCallback WriterTo(std::vector<unsigned char>& out) {
  return [&out](const unsigned char* buf, std::size_t size) {
    out.insert(out.end(), buf, buf + size);
    return true;
  };
}

}  // namespace

int implode(std::span<const unsigned char> in, std::vector<unsigned char>& out, LiteralMode mode,
            std::size_t dictionary_size) {
  return Imploder().Implode(in, out, mode, dictionary_size);
}

// out is cleared before in is read, so in must not be a view of out.
int Imploder::Implode(std::span<const unsigned char> in, std::vector<unsigned char>& out,
                      LiteralMode mode, std::size_t dictionary_size) {
  out.clear();
  return Implode(ReaderOf(in), WriterTo(out), mode, dictionary_size);
}

// On an error out keeps only what the decoder had flushed by then, without the output still in its
// window.
int explode(std::span<const unsigned char> in, std::vector<unsigned char>& out) {
  out.clear();
  std::vector<unsigned char> work(kExplodeWorkSize);
  return explode(ReaderOf(in), WriterTo(out), work.data(), work.size());
}

}  // namespace dcl
