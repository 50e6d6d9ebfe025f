#!/usr/bin/env bash
# Whole-process times, side by side in one run: a 100-frame 400 x 300
# slideshow from 800 x 600 JPEG pictures, written by orvandel and by ffmpeg,
# with Motion JPEG and uncompressed.
#   bench/slideshow/compare.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
bin=$PWD/$build/bin/orvandel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 100 different pictures with detail everywhere.
ffmpeg -v error -f lavfi -i testsrc2=size=800x600:rate=25 -frames:v 100 -q:v 2 "$work/img%03d.jpg"
images=$(ls "$work"/img*.jpg | tr '\n' ' ')
# ffmpeg scales with its default (bicubic) filter, and again with nearest
# pixel, which is what the slideshow's stretching does.
ff="ffmpeg -v error -y -framerate 1 -i $work/img%03d.jpg"

echo "== Motion JPEG"
hyperfine -N --warmup 2 --runs 15 \
  -n orvandel "$bin slideshow -o $work/a.avi --codec MJPG --quality 8000 $images" \
  -n ffmpeg "$ff -vf scale=400:300 -c:v mjpeg -q:v 3 $work/b.avi" \
  -n ffmpeg-nearest "$ff -vf scale=400:300:flags=neighbor -c:v mjpeg -q:v 3 $work/c.avi"
echo "== Uncompressed (24-bit DIB frames)"
hyperfine -N --warmup 2 --runs 15 \
  -n orvandel "$bin slideshow -o $work/a.avi --codec none $images" \
  -n ffmpeg "$ff -vf scale=400:300 -c:v rawvideo -pix_fmt bgr24 $work/b.avi" \
  -n ffmpeg-nearest "$ff -vf scale=400:300:flags=neighbor -c:v rawvideo -pix_fmt bgr24 $work/c.avi"
