#!/usr/bin/env bash
# Writes the Debian changelog entry of a release from the first section of CHANGELOG.md (read
# from standard input): each "- " item becomes a "  * " item, wrapped for Debian's 80 columns.
#   packaging/debian-changelog.sh VERSION EPOCH < CHANGELOG.md
set -euo pipefail
version=$1
epoch=$2

echo "scorchwire ($version) unstable; urgency=medium"
echo
awk '
  function flush(   n, i, words, line) {
    if (item == "") return
    n = split(item, words, " ")
    line = "  *"
    for (i = 1; i <= n; i++) {
      if (length(line) + 1 + length(words[i]) > 78) { print line; line = "   " }
      line = line " " words[i]
    }
    print line
    item = ""
  }
  /^## / { if (started) exit; started = 1; next }
  !started { next }
  /^- / { flush(); item = substr($0, 3); next }
  /^  +[^ ]/ { sub(/^ +/, ""); item = item " " $0; next }
  { flush() }
  END { flush() }
'
echo
echo " -- Hexafonics <support@hexafonics.example.org>  $(LC_ALL=C date -u -R -d "@$epoch")"
