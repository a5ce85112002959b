#!/bin/sh
# own-display.sh "<Xvfb screen arguments>" <program> <arguments...>: runs a test that draws on a
# display on an X server of its own, so that tests that take screenshots run side by side (on one
# shared display their windows would overlap, and a grab of a covered window reads the other's
# pixels). Xvfb picks a free display number itself (-displayfd): no race between tests started
# together, as there is with xvfb-run -a.
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/kesl-display.XXXXXX") || exit 1
# shellcheck disable=SC2086 # the screen arguments are split on purpose
Xvfb -displayfd 3 -nolisten tcp $screen 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
stop() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"; }
trap 'stop; exit 1' INT TERM
# Xvfb writes the display number once it accepts connections; bounded wait (20 s).
tries=0
until [ -s "$dir/display" ] && grep -q '^[0-9][0-9]*$' "$dir/display"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "own-display: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    stop
    exit 1
  fi
  sleep 0.1
done
DISPLAY=:$(cat "$dir/display")
export DISPLAY
unset WAYLAND_DISPLAY
"$@"
rc=$?
stop
exit $rc
