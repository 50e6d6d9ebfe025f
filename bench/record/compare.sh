#!/usr/bin/env bash
# The recorder against ffmpeg's x11grab, side by side on one private Xvfb:
#   1920x1080 at 30 fps of a screen that changes every frame, to H.264 MP4
#   (dropped frames, CPU user+sys and peak memory from /usr/bin/time, and our
#   grab lateness against the 30 Hz grid and first-frame latency), then a
#   640x480 GIF, 10 s at 15 fps, against ffmpeg's two-pass palettegen and
#   paletteuse recipe run on the same frames (size, SSIM and time).
# Usage: bench/record/compare.sh BUILD-BIN-DIR [SECONDS]   (default 60)
set -euo pipefail
bin=${1:?usage: compare.sh BUILD-BIN-DIR [SECONDS]}
secs=${2:-60}
work=$(mktemp -d)
cleanup() {
  [ -n "${pattern:-}" ] && kill "$pattern" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=:$((150 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 +extension MIT-SHM -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# Every pixel changes every frame (60 Hz, faster than either recorder).
"$bin/orv_test_pattern" 0 0 1920 1080 60 &
pattern=$!
sleep 0.5

timed() { # label, command...: prints "user sys maxrss-kB wall"
  /usr/bin/time -f "%U %S %M %e" -o "$work/time" "${@:2}" 2>"$work/$1.err" >/dev/null < /dev/null
  cat "$work/time"
}
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== 1920x1080, 30 fps, ${secs} s, H.264 MP4"
read -r ou os om ow < <(timed ours "$bin/orvandel" record --desktop --fps 30 --duration "$secs" -o "$work/ours.mp4")
summary=$(grep "wrote" "$work/ours.err" || true)
frames=$(sed -E 's/.*: ([0-9]+) frames, ([0-9]+) unchanged, ([0-9]+) dropped.*/\1 \2 \3/' <<<"$summary")
read -r of oun odrop <<<"$frames"
first=$(sed -E 's/.*first frame after ([0-9.]+) ms.*/\1/' <<<"$summary")
jmean=$(sed -E 's/.*late by ([0-9.]+) ms on average.*/\1/' <<<"$summary")
jmax=$(sed -E 's/.*and ([0-9.]+) ms at most.*/\1/' <<<"$summary")
read -r fu fs fm fw < <(timed ffmpeg ffmpeg -y -nostdin -progress "$work/progress" -f x11grab -framerate 30 \
  -video_size 1920x1080 -i "$display" -t "$secs" -c:v libx264 -preset veryfast "$work/ffmpeg.mp4")
fdrop=$(grep '^drop_frames=' "$work/progress" | tail -1 | cut -d= -f2)
fdup=$(grep '^dup_frames=' "$work/progress" | tail -1 | cut -d= -f2)
expect=$((secs * 30))
printf '%-10s %8s %8s %8s %10s %10s\n' tool frames dropped "cpu s" "peak MB" "wall s"
printf '%-10s %8s %8s %8.2f %10.1f %10s\n' orvandel "$of(+$oun same)" "$odrop" "$(bc <<<"$ou+$os")" "$(bc -l <<<"$om/1024")" "$ow"
printf '%-10s %8s %8s %8.2f %10.1f %10s\n' ffmpeg "$(ffprobe -v error -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$work/ffmpeg.mp4")" "${fdrop:-?} (dup ${fdup:-?})" "$(bc <<<"$fu+$fs")" "$(bc -l <<<"$fm/1024")" "$fw"
echo "expected frames: $expect; orvandel dropped $(bc -l <<<"scale=2; 100*$odrop/$expect") %"
echo "cpu ratio orvandel/ffmpeg: $(bc -l <<<"scale=3; ($ou+$os)/($fu+$fs)")"
echo "orvandel: first frame ${first} ms after the command; grabs late by ${jmean} ms on average, ${jmax} ms at most"

echo "== GIF 640x480, 15 fps, 10 s"
# Both GIFs are made from the same frames: the lossless ones our recording
# made its GIF from (kept for the comparison), which ffmpeg's two-pass recipe
# then turns into a GIF of its own. Size, SSIM against those frames, and the
# time after the recording (ours as the recorder reports it).
read -r gu gs gm gw < <(ORV_KEEP_GIF_FRAMES=1 timed gif "$bin/orvandel" record --region 0,0,640,480 --fps 15 --duration 10 -o "$work/ours.gif")
making=$(sed -nE 's/.*made the GIF in ([0-9.]+) s.*/\1/p' "$work/gif.err")
src="$work/ours.gif.frames.mkv"
t1=$(date +%s.%N)
ffmpeg -v error -y -nostdin -i "$src" -vf palettegen "$work/palette.png"
ffmpeg -v error -y -nostdin -i "$src" -i "$work/palette.png" -lavfi paletteuse "$work/ffmpeg.gif"
t2=$(date +%s.%N)
ssim() { ffmpeg -nostdin -i "$1" -i "$src" -lavfi "[0][1]ssim" -f null - 2>&1 | grep -o 'All:[0-9.]*' | tail -1 | cut -d: -f2; }
printf '%-10s %10s %8s %14s\n' tool "size kB" SSIM "making s"
printf '%-10s %10s %8s %14s\n' orvandel "$(( $(stat -c %s "$work/ours.gif") / 1024 ))" "$(ssim "$work/ours.gif")" "$making"
printf '%-10s %10s %8s %14s\n' ffmpeg "$(( $(stat -c %s "$work/ffmpeg.gif") / 1024 ))" "$(ssim "$work/ffmpeg.gif")" "$(bc <<<"$t2-$t1")"
echo "frames: $(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$src") lossless, orvandel GIF $(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$work/ours.gif"), ffmpeg GIF $(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$work/ffmpeg.gif")"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
