// The second decoders the tests check our streams with: libdynamite (binary
// literal mode only) and node-pkware, which scripts/bootstrap test installs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/dcl-samples/samples.h"

namespace dclsamples {

// libdynamite's expansion of `stream`, or nothing when it reports an error.
// It never stops on a truncated stream, so output beyond `limit` bytes
// counts as an error.
std::optional<Bytes> DynamiteExplode(const Bytes& stream, std::size_t limit);

// The npm prefix that node-pkware is looked for in (the build's cache
// LEXIKULO_NODE_PKWARE_DIR, by default build/npm of the source tree).
std::filesystem::path NodePkwareDir();
// node-pkware's explode command, or empty when node or the package is
// missing.
std::filesystem::path NodePkwareExplode();

}  // namespace dclsamples
