#!/usr/bin/env bash
# Takes the pictures of the main window that the README shows, from the running program on a private
# Xvfb display with openbox, so they show what the program looks like today:
#   main-window.png    the window as it starts, on its guide tab
#   captured-page.png  the window after F2, with the screen (the window itself in it) as an image page
# Usage: tools/screenshots.sh BUILD_DIR OUTPUT_DIR   (./dev screenshots writes into docs/screenshots)
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
out="${2:?output folder}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
pixora="$build/src/app/pixora"
work="$(mktemp -d)"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

n=140
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x800x24 -noreset -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$n"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xsetroot -solid '#3b6ea5'
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done

# A fresh folder of its own: the pictures never show the files of whoever runs this.
export QTWEBENGINE_DISABLE_SANDBOX=1
"$pixora" --app-dir "$work/app" >"$work/pixora.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 300); do
  window="$(xdotool search --name '^Pixora Ver6' 2>/dev/null | head -1)" && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/pixora.log"; echo "screenshots: the main window did not appear" >&2; exit 1; }

shoot() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  sleep 1
  "$pixora" --capture window --output "$out/$1"
  echo "screenshots: $out/$1"
}

sleep 4 # the guide page of the first tab loads in the web engine
shoot main-window.png

# Shift+F2: capture while the window stays on the screen, so the picture holds the program itself.
xdotool windowactivate --sync "$window" key shift+F2 F2
sleep 3
shoot captured-page.png
