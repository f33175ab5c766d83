#!/usr/bin/env bash
# Checks our compressor's streams with a second, independent decoder
# (node-pkware) and records what was seen to work:
#   - every stream of the compressor's fixed test inputs (tools/dcl-samples/samples.cpp)
#     must expand to its input with node-pkware's explode; only then are the
#     streams' SHA-256 digests written to tests/dcl/data/verified-streams.txt,
#     which the ctest compares our current output against;
#   - the sizes of our streams and of node-pkware's own at the same settings
#     go to docs/dcl-sizes.md.
# A developer tool, run when the compressor changes. Needs node and
# node-pkware, which `scripts/bootstrap test` installs into build/npm.
# Usage: tools/dcl-crosscheck/crosscheck.sh [BUILD_DIR]
#   NODE_PKWARE_DIR  where node-pkware is installed (default build/npm)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-/tmp/build-dcl-crosscheck}
pkware=${NODE_PKWARE_DIR:-$PWD/build/npm}/node_modules/.bin
for tool in explode implode; do
  [ -x "$pkware/$tool" ] || { echo "crosscheck: no node-pkware $tool in $pkware" >&2; exit 2; }
done

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target dcl-streams >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/dcl-streams" write "$work" >"$work/digests"

declare -A flag=([1024]=--small [2048]=--medium [4096]=--large)
failed=0
sizes="$work/sizes"
: >"$sizes"
while read -r digest sample setting; do
  mode=${setting%-*}
  dict=${setting#*-}
  stream="$work/$sample.$setting.dcl"
  if "$pkware/explode" "$stream" --output="$work/out" && cmp -s "$work/out" "$work/$sample.in"; then
    echo "ok      $sample $setting"
  else
    echo "FAILED  $sample $setting: node-pkware does not expand our stream" >&2
    failed=1
  fi
  theirs="$work/$sample.$setting.pk"
  "$pkware/implode" "$work/$sample.in" "--$mode" "${flag[$dict]}" --output="$theirs"
  note=""
  if ! "$build/bin/dcl-streams" explode <"$theirs" >"$work/back" 2>/dev/null ||
    ! cmp -s "$work/back" "$work/$sample.in"; then
    note=" (does not expand to the input)"
  fi
  printf '| %s | %s | %s | %s | %s%s |\n' "$sample" "$mode" "$dict" \
    "$(stat -c %s "$stream")" "$(stat -c %s "$theirs")" "$note" >>"$sizes"
done <"$work/digests"
[ "$failed" -eq 0 ] || { echo "crosscheck: nothing recorded" >&2; exit 1; }

{
  echo "# Digests of compressed streams that node-pkware was seen to expand to"
  echo "# their inputs. Written by tools/dcl-crosscheck/crosscheck.sh; do not edit."
  cat "$work/digests"
} >tests/dcl/data/verified-streams.txt.new
mv tests/dcl/data/verified-streams.txt.new tests/dcl/data/verified-streams.txt

{
  version=$(node -p "require('$pkware/../node-pkware/package.json').version")
  echo "# Compressed sizes"
  echo
  echo "Bytes of the implode streams that our compressor (platform/dcl) and"
  echo "node-pkware $version write for the same inputs and settings. The inputs are"
  echo "the compressor's fixed test inputs (tools/dcl-samples/samples.cpp): generated German"
  echo "text in CP437, binary records, random bytes, and 3 MB of text and records in"
  echo "turns. A stream marked \"does not expand to the input\" is one of"
  echo "node-pkware's that no decoder can expand to its input: it writes nothing at"
  echo "all for an empty input, and only the header and one zero byte for inputs of"
  echo "one or two bytes. Written by tools/dcl-crosscheck/crosscheck.sh."
  echo
  echo "| input | literal mode | dictionary | ours | node-pkware |"
  echo "| --- | --- | --- | ---: | ---: |"
  cat "$sizes"
} >docs/dcl-sizes.md.new
mv docs/dcl-sizes.md.new docs/dcl-sizes.md
echo "crosscheck: all streams verified; wrote tests/dcl/data/verified-streams.txt and docs/dcl-sizes.md"
