// The second decoders the tests check our streams with: libdynamite (binary
// literal mode only) in every run, and node-pkware when a developer has it.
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

// node-pkware's explode command, or empty when node or the package is
// missing. The package is looked for under $LEXIKULO_NODE_PKWARE_DIR (an npm
// prefix, default /tmp/pkware).
std::filesystem::path NodePkwareExplode();

}  // namespace dclsamples
