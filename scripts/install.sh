#!/usr/bin/env bash
# Installs the Debian packages that are missing (as root): those of
# scripts/packages.txt, which build and run the programs, and with "test"
# also those of scripts/packages-test.txt (the test libraries, the database,
# FTP and store servers the tests start, the checking build's clang).
set -euo pipefail
cd "$(dirname "$0")/.."
listas=scripts/packages.txt
[ "${1:-}" = test ] && listas="$listas scripts/packages-test.txt"
if [ "$(id -u)" = 0 ]; then
  missing=$(for p in $(cat $listas); do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"; done)
  if [ -n "$missing" ]; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
  fi
fi
