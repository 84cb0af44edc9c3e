#!/usr/bin/env bash
# The temporary folder that every test of a run is given: "fresh" empties it before the first
# test, "left-empty" fails after the last one when a test left anything in it.
# Usage: temp-folder.sh fresh|left-empty <folder>
set -euo pipefail
mode=$1 folder=$2
case $mode in
  fresh)
    rm -rf "$folder"
    # Like /tmp: tests that drop to another user make their folders here too.
    mkdir -p -m 1777 "$folder"
    chmod 1777 "$folder"
    ;;
  left-empty)
    left=$(find "$folder" -mindepth 1 -maxdepth 1)
    if [ -n "$left" ]; then
      echo "the tests left these behind in $folder:" >&2
      printf '%s\n' "$left" >&2
      exit 1
    fi
    ;;
  *)
    echo "usage: temp-folder.sh fresh|left-empty <folder>" >&2
    exit 2
    ;;
esac
