#!/usr/bin/env bash
# Installs what is missing, builds acip2rtf alone, and converts examples/lama.acp:
# first into the formats any machine reads, examples/lama.acp.html (open it in
# a browser) and examples/lama.acp.txt (UTF-8 text), then into
# examples/lama.acp.rtf, the RTF set in the LTibetan glyph fonts, which
# shows Latin letters where those fonts are not installed (acip2rtf says so).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target acip2rtf
acip2rtf=$(pwd)/$build_dir/cli/acip2rtf
cd examples
"$acip2rtf" -q --to html lama.acp
"$acip2rtf" -q --to text lama.acp
echo "Wrote examples/lama.acp.html (Unicode Tibetan: open it in a browser)"
echo "  and examples/lama.acp.txt (Unicode Tibetan, UTF-8 text)"
# Not quiet: the note of missing glyph fonts is for the newcomer.
"$acip2rtf" lama.acp
echo "Wrote examples/lama.acp.rtf (RTF in the LTibetan glyph fonts)"
