#!/bin/sh
# Writes the style sheet OUT holding the font file FONT as a data URL (a page
# opened from a file may load no font file), or naming no font when FONT is
# not there.
set -eu
font=$1
out=$2
if [ -f "$font" ]; then
  {
    printf '/* %s: Tibetan Machine Uni, (c) THDL, GPL-1+, as Debian ships it */\n' "$(basename "$font")"
    printf '@font-face { font-family: "Tibetan Machine Uni (bundled)"; '
    printf 'src: url(data:font/ttf;base64,'
    base64 -w0 "$font"
    printf '); }\n'
  } > "$out.tmp"
else
  printf '/* no Tibetan font bundled: the system'"'"'s are used */\n' > "$out.tmp"
fi
mv "$out.tmp" "$out"
