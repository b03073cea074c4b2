#!/usr/bin/env bash
# Whole-process comparison of `pixora --record screen` with `ffmpeg -f x11grab`, one after the other
# in one run, with the same encoder (libx264, preset veryfast, CRF 23, yuv420p), frame rate and length,
# on a private 1920x1080 Xvfb showing a picture that changes every frame (ffplay's testsrc2) with a
# frame-number window on top, so each recorded frame tells when it was really taken.
# Usage: bench/record_vs_ffmpeg.sh BUILD_DIR [SECONDS] [FPS]
# Prints, per program: frames in the file, frames missing, CPU seconds, peak memory, and the worst
# distance of a frame's real time from its ideal time (in frame intervals); then the CPU ratio.
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
seconds="${2:-30}"
fps="${3:-30}"
n=130
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
out="$(mktemp -d)"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$out"' EXIT

Xvfb ":$n" -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$n"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
SDL_AUDIODRIVER=dummy ffplay -loglevel quiet -fs -f lavfi "testsrc2=size=1920x1080:rate=$fps" >/dev/null 2>&1 &
pids+=($!)
sleep 1.5
"$build/tests/support/frame_number_window" 1400 40 480 96 "$fps" > "$out/window.log" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do grep -q ready "$out/window.log" && break; sleep 0.05; done

measure() { # name command...
  local name="$1"; shift
  /usr/bin/time -f "%U %S %M %e" -o "$out/$name.time" "$@" >"$out/$name.log" 2>&1 || true
}

measure pixora "$build/src/app/pixora" --record screen --duration "$seconds" --fps "$fps" --output "$out/pixora.mp4"
measure ffmpeg ffmpeg -nostdin -loglevel error -f x11grab -draw_mouse 0 -framerate "$fps" -video_size 1920x1080 \
  -i ":$n" -t "$seconds" -c:v libx264 -preset veryfast -crf 23 -pix_fmt yuv420p -y "$out/ffmpeg.mp4"

python3 - "$out" "$seconds" "$fps" <<'PY'
import subprocess, sys
out, seconds, fps = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
expected = int(round(seconds * fps))
cpu = {}
for name in ("pixora", "ffmpeg"):
    user, system, rss_kb, wall = open(f"{out}/{name}.time").read().split()[-4:]
    cpu[name] = float(user) + float(system)
    # Mean grey of each of the 16 bars of the frame-number window, per frame.
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", f"{out}/{name}.mp4", "-fps_mode", "passthrough", "-vf",
                          "crop=480:96:1400:40,scale=16:1:flags=area", "-f", "rawvideo", "-pix_fmt", "gray", "-"],
                         capture_output=True, check=True).stdout
    numbers = [int("".join("1" if b > 128 else "0" for b in raw[i:i + 16]), 2) for i in range(0, len(raw), 16)]
    frames = len(numbers)
    times = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "frame=pts_time",
                            "-of", "csv=p=0", f"{out}/{name}.mp4"], capture_output=True, check=True, text=True).stdout
    slots = [round(float(t.strip(",")) * fps) for t in times.split() if t.strip(",") not in ("", "N/A")][:frames]
    # Frame k was really taken at numbers[k]/fps; the file says slots[k]/fps. Both from the first frame.
    worst = max(abs((numbers[k] - numbers[0]) - (slots[k] - slots[0])) for k in range(len(slots))) if slots else 0
    steps = [numbers[k] - numbers[k - 1] for k in range(1, frames)]
    skipped = sum(s - 1 for s in steps if s > 1)
    print(f"{name:7s} frames {frames}/{expected}, missing {max(0, expected - frames)}, numbers skipped {skipped}, "
          f"CPU {cpu[name]:.2f} s ({cpu[name] / seconds:.2f} s per second), peak memory {int(rss_kb) / 1024:.0f} MB, "
          f"wall {float(wall):.1f} s, worst frame time {worst} interval(s) from ideal")
    log = open(f"{out}/{name}.log").read().strip()
    if log:
        print("   ", log.replace("\n", "\n    "))
print(f"CPU pixora/ffmpeg: {cpu['pixora'] / cpu['ffmpeg']:.2f}")
PY
