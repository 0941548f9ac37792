#!/usr/bin/env bash
# The install and the Debian package, checked as a player's machine would see them: a release
# build without the test libraries (build/pkg), `cmake --install` into a temporary prefix whose
# game plays its headless demo from / with no DRAVOLINE_ASSETS and no way back to this checkout,
# the desktop entry and the AppStream entry validated, then the .deb from cpack, unpacked into a
# scratch root and played from there, and (as root) installed, played and removed with dpkg.
# Usage: scripts/package-check.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/pkg"
"$root/scripts/setup.sh" --packages

scratch="$(mktemp -d "${TMPDIR:-/tmp}/dravoline-package-check.XXXXXX")"
installed_deb=""
cleanup() {
  if [ -n "$installed_deb" ]; then dpkg -r dravoline >/dev/null 2>&1 || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

step() { printf '\n== %s\n' "$*"; }
fail() {
  echo "package-check: $*" >&2
  exit 1
}
checks=0
ok() {
  checks=$((checks + 1))
  echo "ok: $*"
}

# The installed game plays its demo from /, with no display, no DRAVOLINE_ASSETS and a data
# folder of its own. $1 is the program; the demo's last line must come.
play_demo() {
  local out="$scratch/demo-$checks.txt"
  if ! (cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u DRAVOLINE_ASSETS -u DRAVOLINE_DATA_DIR \
    "$1" --data-dir "$scratch/data-$checks") >"$out" 2>&1; then
    cat "$out" >&2
    fail "$1: the demo failed"
  fi
  grep -q "Demo over." "$out" || { cat "$out" >&2; fail "$1: the demo did not finish"; }
  ok "$1 plays its headless demo from /"
}

# A run that must stop with status 2 and say $3 ($1 the program, $2 a label, the rest its options).
expect_stop() {
  local program="$1" label="$2" says="$3"
  shift 3
  local out="$scratch/stop-$checks.txt" status=0
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u DRAVOLINE_ASSETS "$program" "$@") >"$out" 2>&1 ||
    status=$?
  [ "$status" -eq 2 ] || { cat "$out" >&2; fail "$label: exit status $status, not 2"; }
  grep -qF -- "$says" "$out" || { cat "$out" >&2; fail "$label: no \"$says\" in its message"; }
  ok "$label: exit 2, naming $says"
}

step "A release build without the test libraries (build/pkg)"
# As a Debian package lays a game out: the program in /usr/games, its data in /usr/share.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DDRAVOLINE_BUILD_TREE_ASSETS=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  >/dev/null
for found in GTest_DIR benchmark_DIR HTTPLIB_INCLUDE_DIR; do
  ! grep -q "^$found:" "$build/CMakeCache.txt" || fail "BUILD_TESTING=OFF still looked for $found"
done
ok "BUILD_TESTING=OFF looks for neither GoogleTest, Google Benchmark nor cpp-httplib"
cmake --build "$build" -j "$(nproc)" >"$scratch/build.log" 2>&1 || {
  tail -50 "$scratch/build.log" >&2
  fail "the build failed"
}
! grep -qF "$root" "$build/dravoline" || fail "the game keeps the checkout's path $root"
ok "the game keeps no path of the checkout"

step "cmake --install into a temporary prefix"
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in games/dravoline share/dravoline/settings.json share/dravoline/demo.scn \
  share/dravoline/city.json share/dravoline/missions.json share/dravoline/fonts/DejaVuSans.ttf \
  share/dravoline/fonts/LICENSE-DejaVu.txt share/applications/dravoline.desktop \
  share/metainfo/org.dravoline.Dravoline.metainfo.xml share/man/man6/dravoline.6.gz \
  share/doc/dravoline/LICENSE share/doc/dravoline/copyright share/doc/dravoline/CHANGELOG.md \
  share/doc/dravoline/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/dravoline.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not $size×$size"
done
for f in games/dravoline-feed-server games/dravoline-make-banners games/dravoline-make-icon \
  bin share/dravoline/promo; do
  [ ! -e "$prefix/$f" ] || fail "installed, though not for players: $f"
done
ok "the game, its data and font, the desktop entry, six icons, the metainfo, the manual page"

version="$("$prefix/games/dravoline" --version)"
project="$(sed -n 's/^project(dravoline VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
[ "$version" = "dravoline $project" ] || fail "--version says \"$version\", the project $project"
grep -q "<release version=\"$project\"" "$prefix/share/metainfo/org.dravoline.Dravoline.metainfo.xml" ||
  fail "the metainfo has no release $project"
date="$(sed -n 's/^set(DRAVOLINE_RELEASE_DATE "\([0-9-]*\)").*/\1/p' "$root/cmake/Install.cmake")"
grep -q "^## $project — $date\$" "$root/CHANGELOG.md" ||
  fail "CHANGELOG.md has no heading \"$project — $date\""
grep -q "<release version=\"$project\" date=\"$date\"" \
  "$prefix/share/metainfo/org.dravoline.Dravoline.metainfo.xml" ||
  fail "the metainfo's release $project is not of $date"
zcat "$prefix/share/man/man6/dravoline.6.gz" | grep -q "\"$date\" \"Dravoline $project\"" ||
  fail "the manual page is not of $project"
zcat "$prefix/share/doc/dravoline/changelog.gz" | head -1 | grep -q "^dravoline ($project)" ||
  fail "the Debian changelog is not of $project"
ok "version $project of $date in --version, the metainfo, the changelogs and the manual page"

play_demo "$prefix/games/dravoline"

mv "$prefix/share/dravoline" "$prefix/share/dravoline.away"
expect_stop "$prefix/games/dravoline" "no data" "$prefix/share/dravoline (beside the program" \
  --data-dir "$scratch/data-nodata"
expect_stop "$prefix/games/dravoline" "no data" '$DRAVOLINE_ASSETS (not set)' \
  --data-dir "$scratch/data-nodata"
mv "$prefix/share/dravoline.away" "$prefix/share/dravoline"
font="$prefix/share/dravoline/fonts/DejaVuSans.ttf"
mv "$font" "$font.away"
expect_stop "$prefix/games/dravoline" "no font" "$font" \
  --screenshot "$scratch/shot.png" --after 0.1 --data-dir "$scratch/data-nofont"
mv "$font.away" "$font"

step "The desktop entry and the AppStream entry"
desktop-file-validate "$prefix/share/applications/dravoline.desktop"
ok "desktop-file-validate"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.dravoline.Dravoline.metainfo.xml"
  ok "appstreamcli validate"
else
  echo "appstreamcli is not installed (package appstream): the metainfo is not validated"
fi

step "The Debian package (cpack -G DEB)"
rm -f "$build"/dravoline_*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  fail "cpack failed"
}
deb="$(ls "$build"/dravoline_*.deb)"
echo "$deb"
dpkg-deb -f "$deb" Package Version Section Depends
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
[ "$(dpkg-deb -f "$deb" Version)" = "$project" ] || fail "the package is not version $project"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2 libbullet libcurl libsqlite3 libpng libturbojpeg libepoxy libgl1; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib"
done
ok "section games, version $project, the libraries' packages among its dependencies"

deb_root="$scratch/deb-root"
dpkg -x "$deb" "$deb_root"
[ -z "$(find "$deb_root" -name 'dravoline-*' -type f)" ] || fail "the package holds a dev tool"
play_demo "$deb_root/usr/games/dravoline"

if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W dravoline >/dev/null 2>&1; then
  step "dpkg -i, the installed game's demo, dpkg -r"
  installed_deb=yes
  dpkg -i "$deb" >/dev/null
  ok "dpkg -i installs it"
  play_demo /usr/games/dravoline
  dpkg -r dravoline >/dev/null
  installed_deb=""
  [ ! -e /usr/games/dravoline ] && [ ! -e /usr/share/dravoline ] || fail "dpkg -r left files behind"
  ok "dpkg -r removes it"
else
  echo "(not root, or a dravoline package is installed already: the package is not installed)"
fi

printf '\npackage-check: %d passed, 0 failed\n' "$checks"
