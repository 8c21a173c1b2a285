#!/usr/bin/env bash
# Installs what the build needs, builds (the item master, the data tool, the
# spreadsheet editor, the catalogue publishing program, the FTP program, the
# voucher printer and the item card), creates the demo database when it is
# missing (or anew, keeping the old file as DEMO.db.anterior, when an
# earlier version made it) and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
# ccache: objects are shared between checkouts (paths taken relative to the
# checkout).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DARTICULOS_TESTS=OFF
cmake --build build -j"$(nproc)" --target articulos articulos-datos articulos-planilla articulos-publicar articulos-ftp articulos-comprobante articulos-ficha
./build/src/app/articulos-datos --base DEMO --renovar
exec ./build/src/app/articulos '@Server=sqlite;@DbName=DEMO;@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;'
