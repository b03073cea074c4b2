#!/usr/bin/env bash
# Whole-process comparison of `pixora --capture screen` with scrot and maim, side by side in one
# hyperfine run per size, on a private Xvfb showing a desktop-like picture.
# Usage: bench/capture_tools.sh BUILD_DIR [DISPLAY_NUMBER]
# Prints hyperfine's tables and the ratios pixora/scrot for JPEG (q90) and PNG.
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
display_number="${2:-}"
if [ -z "$display_number" ]; then
  display_number=120
  while [ -e "/tmp/.X$display_number-lock" ] || [ -e "/tmp/.X11-unix/X$display_number" ]; do
    display_number=$((display_number + 1))
  done
fi
pixora="$build/src/app/pixora"
scene="$build/bench/desktop_scene"
out="$(mktemp -d)"
trap 'kill $scene_pid $xvfb_pid 2>/dev/null || true; rm -rf "$out"' EXIT

for size in 1920x1080 3840x2160; do
  Xvfb ":$display_number" -screen 0 "${size}x24" -noreset -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$display_number"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  "$scene" > "$out/scene.log" 2>/dev/null &
  scene_pid=$!
  for _ in $(seq 100); do grep -q ready "$out/scene.log" && break; sleep 0.05; done
  echo "== $size"
  hyperfine -N --warmup "${WARMUP:-3}" --runs "${RUNS:-30}" --export-json "$out/$size.json" \
    -n "pixora jpg" "$pixora --capture screen --output $out/p.jpg" \
    -n "scrot jpg" "scrot -o -q 90 $out/s.jpg" \
    -n "maim jpg" "maim -f jpg -m 9 $out/m.jpg" \
    -n "pixora png" "$pixora --capture screen --output $out/p.png" \
    -n "scrot png" "scrot -o $out/s.png" \
    -n "maim png" "maim -f png $out/m.png"
  python3 - "$out/$size.json" "$size" <<'PY'
import json, sys
res = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
for fmt in ("jpg", "png"):
    ratio = res[f"pixora {fmt}"] / res[f"scrot {fmt}"]
    print(f"{sys.argv[2]} {fmt}: pixora {res[f'pixora {fmt}']*1000:.1f} ms, scrot {res[f'scrot {fmt}']*1000:.1f} ms, "
          f"maim {res[f'maim {fmt}']*1000:.1f} ms, pixora/scrot {ratio:.2f}")
PY
  kill $scene_pid $xvfb_pid; wait $scene_pid $xvfb_pid 2>/dev/null || true
done
