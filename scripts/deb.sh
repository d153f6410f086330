#!/usr/bin/env bash
# Builds the Debian package build-deb/acip-convert_VERSION_ARCH.deb (a Release
# build for the prefix /usr; $BUILD_DIR for another folder) and prints its
# name. With --check, asks apt whether it would install (a simulation),
# unpacks it into a scratch folder (never into this machine's /usr) and runs
# what it installs from there: acip2rtf, the window, the Python package.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-deb}

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DACIP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)" >/dev/null
rm -f "$build_dir"/acip-convert_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls "$build_dir"/acip-convert_*.deb)
echo "$deb"
[ "${1:-}" = --check ] || exit 0

fail() {
  echo "the Debian package: $*" >&2
  exit 1
}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/fs"
dpkg-deb -f "$deb" Depends | grep -q 'python3' || fail "no dependency on python3"
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no dependency on the C library"
for f in usr/bin/acip2rtf usr/bin/acip-convert usr/share/applications/acip-convert.desktop \
  usr/share/man/man1/acip2rtf.1 usr/share/man/man1/acip-convert.1 \
  usr/share/icons/hicolor/scalable/apps/acip-convert.svg usr/share/mime/packages/acip-convert.xml \
  usr/share/doc/acip-convert/examples/lama.acp usr/lib/python3/dist-packages/acip/__init__.py \
  usr/lib/python3/dist-packages/acip/py.typed; do
  [ -e "$root/fs/$f" ] || fail "no /$f"
done
ls "$root"/fs/usr/lib/python3/dist-packages/acip/_acip.*.so >/dev/null || fail "no extension"
# apt would install it here, its dependencies met (a simulation: nothing is installed).
apt-get install -s -q "./$deb" 2>&1 | grep -q '^Inst acip-convert' ||
  fail "apt cannot install it: $(apt-get install -s -q "./$deb" 2>&1 | tail -n 3)"
[ ! -e "$root/fs/usr/share/mime/mime.cache" ] || fail "it holds the system's MIME cache"

version=$(sed -nE 's/^project\(acip-convert VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
"$root/fs/usr/bin/acip2rtf" --version | grep -q "$version" || fail "acip2rtf --version"
QT_QPA_PLATFORM=offscreen "$root/fs/usr/bin/acip-convert" --version | grep -q "$version" ||
  fail "acip-convert --version"
# The installed acip2rtf finds the installed examples' tables from where it
# stands: the glyph RTF names no missing table.
mkdir "$root/work"
(cd "$root/work" && "$root/fs/usr/bin/acip2rtf" -o out.rtf \
  "$root/fs/usr/share/doc/acip-convert/examples/lama.acp" 2>err.txt) || fail "acip2rtf lama.acp"
! grep -q "table" "$root/work/err.txt" || fail "acip2rtf found no tables: $(cat "$root/work/err.txt")"
(cd "$root/work" && env -u ACIP_TABLES PYTHONPATH="$root/fs/usr/lib/python3/dist-packages" \
  /usr/bin/python3 -W error -c '
import importlib.metadata, sys
import acip
assert acip.__file__.startswith(sys.argv[1]), acip.__file__
assert importlib.metadata.version("acip") == sys.argv[2], importlib.metadata.version("acip")
assert acip.convert("BKRA SHIS") == "\u0f56\u0f40\u0fb2\u0f0b\u0f64\u0f72\u0f66"
acip.convert("BKRA SHIS", to="ltibetan-rtf")  # -W error: a missing table would raise
' "$root/fs/usr/lib/python3/dist-packages" "$version") || fail "python3 -c 'import acip'"
echo "$deb: acip2rtf, acip-convert and the Python package run from a scratch root"
