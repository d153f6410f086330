#!/usr/bin/env bash
# Installs what is missing, builds, and converts examples/lama.acp into
# examples/lama.acp.rtf with acip2rtf.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd examples
../build/cli/acip2rtf lama.acp
echo "Wrote examples/lama.acp.rtf"
