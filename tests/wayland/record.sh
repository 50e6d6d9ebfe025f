#!/usr/bin/env bash
# End-to-end, run inside scripts/wayland-session: `orvandel record` in a
# Wayland session goes through the ScreenCast portal and PipeWire into a
# lossless MKV with the frames and time asked for, changing as the screen
# does, with the screen's pixels; the portal's restore token is kept and
# offered again; a cancelled request is an error. The desktop's own portal
# is tried first; a stand-in portal with a PipeWire source of its own runs
# the same checks where the desktop's cannot cast.
set -euo pipefail
work=$ORV_WORK
o=$ORV_BIN/orvandel
log() { echo "== $*"; }
fail() { log "$*"; exit 1; }
export ORVANDEL_CONFIG=$work/Orvandel-$$.ini
token_of() { sed -n 's/^ScreenCastRestoreToken=//p' "$ORVANDEL_CONFIG" 2>/dev/null || true; }

record() { # FILE REGION
  timeout 60 "$o" record --region "$2" --fps 10 --duration 2 --quality lossless -o "$1" 2>"$work/record.err"
}

check() { # FILE WIDTHxHEIGHT X,Y where the window colour #2040c0 must be
  local file=$1 size frames duration distinct
  probe() { ffprobe -v error -select_streams v:0 "$@" -of csv=p=0:s=x "$file"; }
  size=$(probe -show_entries stream=width,height)
  frames=$(probe -count_frames -show_entries stream=nb_read_frames)
  duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$file")
  distinct=$(ffmpeg -v error -i "$file" -f framemd5 - | grep -v '^#' | awk -F, '{print $6}' | sort -u | wc -l)
  log "$file: $size, $frames frames ($distinct distinct), $duration s"
  [ "$size" = "$2" ] || fail "the region is $size, not $2"
  # 20 slots of the grid; an unchanged picture stands for the next slot, and
  # a loaded machine may miss a few changes.
  [ "$frames" -ge 10 ] && [ "$frames" -le 20 ] || fail "$frames frames, not up to 20"
  awk -v d="$duration" 'BEGIN { exit !(d >= 1.8 && d <= 2.2) }' || fail "the recording lasts $duration s, not 2"
  [ "$distinct" -ge $((frames - 2)) ] || fail "the frames do not change with the screen"
  ffmpeg -v error -y -i "$file" -vf 'select=eq(n\,5)' -frames:v 1 "$work/frame.png"
  [ "$(convert "$work/frame.png" -format "%[pixel:p{$3}]" info:)" = "srgb(32,64,192)" ] ||
    fail "the window's colour is not at $3: the crop or the byte order is wrong"
  ! ls "$work"/*.recording.* 2>/dev/null || fail "the temporary file was left"
}

if [ "${1:-}" = --stand-in ]; then
  # A bus of our own, where the stand-in is the portal; wireplumber links its
  # source to the recorder's stream, as on a desktop.
  wireplumber >"$work/wireplumber.log" 2>&1 &
  wp=$!
  "$ORV_BIN/orv_fake_screencast" >"$work/fake.log" 2>&1 &
  fake=$!
  trap 'kill $fake $wp 2>/dev/null || true' EXIT
  portal_up() {
    for _ in $(seq 100); do
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Desktop 2>/dev/null | grep -q true && return
      sleep 0.1
    done
    fail "the stand-in portal did not start"
  }
  portal_up
  log "a region of the stand-in's stream"
  record "$work/first.mkv" 0,0,200,120 || { cat "$work/record.err" "$work/fake.log"; fail "orvandel record failed"; }
  cat "$work/record.err"
  check "$work/first.mkv" 200x120 150,100
  [ "$(token_of)" = fake-token-1 ] || fail "the portal's token was not kept: '$(token_of)'"
  grep -q "persist_mode=2 restore_token=$" "$work/fake.log" || fail "the first request did not ask to keep the choice"
  log "the second recording offers the kept token"
  record "$work/second.mkv" 0,0,320,240 || { cat "$work/record.err" "$work/fake.log"; fail "orvandel record failed"; }
  check "$work/second.mkv" 320x240 300,200
  grep -q "persist_mode=2 restore_token=fake-token-1$" "$work/fake.log" || fail "the kept token was not offered"
  [ "$(token_of)" = fake-token-2 ] || fail "the new token did not replace the spent one"
  [ "$(grep -c '^Close ' "$work/fake.log")" = 2 ] || fail "the portal sessions were not closed"
  log "SIGTERM finishes the file and closes the session"
  timeout 30 "$o" record --desktop --fps 10 --quality lossless -o "$work/term.mkv" 2>"$work/record.err" &
  rec=$!
  sleep 2
  kill -TERM $rec
  status=0
  wait $rec || status=$?
  [ $status = 0 ] || { cat "$work/record.err"; fail "SIGTERM gave exit status $status"; }
  [ "$(ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$work/term.mkv")" -ge 3 ] ||
    fail "the file stopped by SIGTERM holds no frames"
  [ "$(grep -c '^Close ' "$work/fake.log")" = 3 ] || fail "the session was not closed after SIGTERM"
  log "the desktop ending the cast finishes the file"
  timeout -s KILL 30 "$o" record --desktop --fps 10 --quality lossless -o "$work/ended.mkv" 2>"$work/record.err" &
  rec=$!
  sleep 2
  kill $fake; wait $fake 2>/dev/null || true
  status=0
  wait $rec || status=$?
  [ $status = 0 ] || { cat "$work/record.err"; fail "the ended cast gave exit status $status"; }
  cat "$work/record.err"
  grep -q "ended the screen cast\|stream failed" "$work/record.err" || fail "no message says the cast ended"
  [ "$(ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$work/ended.mkv")" -ge 3 ] ||
    fail "the file of the ended cast holds no frames"
  log "a cancelled request"
  ORV_FAKE_CAST_REFUSE=1 "$ORV_BIN/orv_fake_screencast" >"$work/fake.log" 2>&1 &
  fake=$!
  portal_up
  status=0
  record "$work/refused.mkv" 0,0,200,120 || status=$?
  cat "$work/record.err"
  [ "$status" = 1 ] || fail "a cancelled request gave exit status $status, not 1"
  grep -q "cancelled" "$work/record.err" || fail "no message says the request was cancelled"
  [ ! -e "$work/refused.mkv" ] || fail "a cancelled request left a file"
  log "passed"
  exit 0
fi

# The desktop's own portal (xdg-desktop-portal-wlr) first.
LANG=C.UTF-8 foot --app-id counter sh -c 'i=0; while :; do i=$((i+1)); printf "\r%08d" $i; sleep 0.03; done' \
  >"$work/counter.log" 2>&1 &
counter=$!
sleep 1
log "the desktop's ScreenCast portal"
if record "$work/desktop.mkv" 0,0,640,360; then
  cat "$work/record.err"
  check "$work/desktop.mkv" 640x360 300,250
  [ -n "$(token_of)" ] || fail "no restore token was kept"
elif grep -q "refused the screen recording (starting)" "$work/record.err" &&
     grep -q "unable to receive a valid format from wlr_screencopy" "$work/portal-wlr.log"; then
  # xdg-desktop-portal-wlr 0.7 insists on a DMA-BUF format from a screen copy
  # of version 3, and sway's pixman renderer (no GPU here) offers none.
  log "the desktop's portal cannot cast here: xdg-desktop-portal-wlr wants a DMA-BUF format, which sway's pixman renderer has none of"
else
  cat "$work/record.err"; fail "orvandel record failed"
fi
kill $counter 2>/dev/null || true
rm -f "$ORVANDEL_CONFIG"
if ! command -v wireplumber >/dev/null; then
  echo "SKIPPED: wireplumber is not installed; scripts/deps installs it"
  exit 77
fi
dbus-run-session -- bash "$0" --stand-in
