#!/usr/bin/env bash
# Runs a command on the X display named by DISPLAY under a window manager (openbox), as on a player's
# desktop, and watches the windows of the display meanwhile. It fails when the command fails, and when a
# window with a name or a class other than the game's and the window manager's own exists at any moment of the
# run (the web browser draws its pages into the game's window and must never have one of its own), and when the
# game's own window was never seen (a watch that sees nothing proves nothing):
#
#     xvfb-run -a -s '-screen 0 1280x800x24' scripts/in-window-manager.sh build/apps/skerrowin --frames 600
set -uo pipefail
ready="$(mktemp -u)"
# Its start-up command runs once it manages windows: a window mapped before may be left unmanaged for ever.
openbox --startup "touch $ready" >/dev/null 2>&1 &
manager=$!
for _ in $(seq 200); do
  [ -e "$ready" ] && break
  sleep 0.05
done
if [ ! -e "$ready" ]; then
  echo "in-window-manager.sh: openbox did not start" >&2
  kill "$manager"
  exit 1
fi
rm -f "$ready"
seen="$(mktemp)"
stop="$(mktemp -u)"
(while [ ! -e "$stop" ]; do
  xwininfo -root -tree 2>/dev/null | grep -E '^ +0x[0-9a-f]+ '
  sleep 0.1
done) >"$seen" &
watcher=$!
"$@"
code=$?
touch "$stop"
wait "$watcher"
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
rm -f "$stop"
# The windows' names and classes, those of the game and of openbox left out.
names="$(sed -E 's/^ +0x[0-9a-f]+ //; s/ +[0-9]+x[0-9]+[+-].*$//; s/ +$//' "$seen" | sort -u)"
rm -f "$seen"
game='"Skerrowin": ("skerrowin" "skerrowin")'
if ! grep -qxF "$game" <<<"$names"; then
  echo "in-window-manager.sh: the game's window was never seen" >&2
  exit 1
fi
others="$(grep -vxF "$game" <<<"$names" |
  grep -vE '^\(has no name\): \(\)$|^"Openbox": \("" \(none\)\)$' |
  grep -vE '^\(has no name\): \("OPENBOX_[A-Z_]+" "OPENBOX_[A-Z_]+"\)$')"
if [ -n "$others" ]; then
  echo "in-window-manager.sh: windows other than the game's were there during the run:" >&2
  echo "$others" >&2
  exit 1
fi
exit "$code"
