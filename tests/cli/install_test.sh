#!/usr/bin/env bash
# Installs the build into a temporary prefix, stripped, and checks what a desktop needs: every file in
# its place, a valid desktop entry and AppStream description, and programs that start from there and
# keep the user's files under XDG_DATA_HOME, never beside themselves in the prefix (which is writable).
# Usage: install_test.sh BUILD_DIR   (needs DISPLAY for the starting part)
set -euo pipefail
build="${1:?build folder}"
prefix="$(mktemp -d)"
gui_pid=""
cleanup() {
  [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >/dev/null
export HOME="$prefix/home" XDG_DATA_HOME="$prefix/data"

for f in bin/pixora libexec/pixora/pixora-cli libexec/pixora/pixora-gui \
         share/applications/com.veltrane.pixora.desktop share/metainfo/com.veltrane.pixora.metainfo.xml \
         share/icons/hicolor/scalable/apps/pixora.svg share/man/man1/pixora.1.gz share/man/ko/man1/pixora.1.gz \
         share/bash-completion/completions/pixora share/zsh/vendor-completions/_pixora; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
for size in 16 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/pixora.png"
  [ -f "$png" ] || fail "missing icon $size"
  # PNG signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
  [ "$(od -An -tx1 -j1 -N3 "$png" | tr -d ' ')" = "504e47" ] || fail "icon $size is not a PNG"
  width=$((16#$(od -An -tx1 -j16 -N4 "$png" | tr -d ' \n')))
  height=$((16#$(od -An -tx1 -j20 -N4 "$png" | tr -d ' \n')))
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "icon $size is ${width}x$height"
done
[ -x "$prefix/bin/pixora" ] && [ -x "$prefix/libexec/pixora/pixora-cli" ] && [ -x "$prefix/libexec/pixora/pixora-gui" ] \
  || fail "programs not executable"
for program in bin/pixora libexec/pixora/pixora-cli libexec/pixora/pixora-gui; do
  grep -q "\.debug_info" <<<"$(readelf -S "$prefix/$program")" && fail "$program is not stripped"
done
# Only the programs live in the program folder.
programs_only() {
  [ "$(ls -A "$prefix/libexec/pixora" | tr '\n' ' ')" = "pixora-cli pixora-gui " ] \
    || fail "$1: libexec/pixora holds $(ls -A "$prefix/libexec/pixora" | tr '\n' ' ')"
}

# Both validators exit 0 on hints and pedantic remarks: any line beyond the success note is a fault.
remarks="$(desktop-file-validate "$prefix/share/applications/com.veltrane.pixora.desktop" 2>&1)" \
  || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
remarks="$(appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/com.veltrane.pixora.metainfo.xml" 2>&1)" \
  || fail "appstreamcli validate: $remarks"
[ -z "$(printf '%s\n' "$remarks" | grep -v -e '^$' -e 'Validation was successful\.$')" ] \
  || fail "appstreamcli validate: $remarks"
# Every desktop action calls the installed command line.
grep '^Exec=pixora --capture ' "$prefix/share/applications/com.veltrane.pixora.desktop" | wc -l | grep -qx 4 \
  || fail "four capture actions expected"

"$prefix/bin/pixora" --version | grep -q '^pixora (Pixora) 6.07$' || fail "--version"
if [ -n "${DISPLAY:-}" ]; then
  "$prefix/bin/pixora" --capture screen --output "$prefix/shot.png" || fail "capture from the installed program"
  [ "$(od -An -tx1 -j1 -N3 "$prefix/shot.png" | tr -d ' ')" = "504e47" ] || fail "capture is not a PNG"
  # Without --output the picture goes to the picture folder of the user's data folder.
  "$prefix/bin/pixora" --capture screen || fail "capture into the picture folder"
  ls "$XDG_DATA_HOME/pixora/개별저장/캡쳐이미지/"*.png >/dev/null 2>&1 || fail "no picture under XDG_DATA_HOME"
  programs_only "after a capture"
  # The window program starts through the installed command and shows its main window.
  "$prefix/bin/pixora" >/dev/null 2>&1 &
  gui_pid=$!
  for _ in $(seq 200); do
    xdotool search --name "^Pixora Ver6.07" >/dev/null 2>&1 && break
    kill -0 "$gui_pid" 2>/dev/null || fail "the installed program ended early"
    sleep 0.1
  done
  xdotool search --name "^Pixora Ver6.07" >/dev/null 2>&1 || fail "no main window from the installed program"
  # It replaced itself with pixora-gui: the same process.
  [ "$(readlink "/proc/$gui_pid/exe")" = "$(readlink -f "$prefix/libexec/pixora/pixora-gui")" ] \
    || fail "pixora did not hand over to pixora-gui"
  # Its first start has put the shipped files and the database into the data folder.
  for _ in $(seq 100); do [ -f "$XDG_DATA_HOME/pixora/Pixora60.txt" ] && break; sleep 0.1; done
  [ -f "$XDG_DATA_HOME/pixora/Pixora60.txt" ] || fail "no shipped files under XDG_DATA_HOME"
  programs_only "after the window started"
fi
echo "install test passed"
