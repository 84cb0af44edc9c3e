#!/usr/bin/env bash
# Drives the real program under a virtual display as a user would: New, confirm, two day rows
# with their NAVs (the second left in its cell for Save to end), Save into the data folder, Exit
# through the close prompt; start again, Open the file, Save, Exit; then with a full disk under the
# data folder, Exit answered Yes must keep the window and its rows.
# Takes the screenshots of the README into docs/ on the way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUNDLEDGER_BUILD_DIR:-$root/build}
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fundledger

work=$(mktemp -d)
program=$work/program
mkdir -p "$program" "$root/docs"
cp "$build/app/fundledger" "$program/"
xvfb=""
app=""
mounted=""
cleanup()
{
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -screen 0 1280x800x24 -nolisten tcp -displayfd 3 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

fail() { echo "e2e: $*" >&2; tail -5 "$work/program.log" >&2 2>/dev/null; import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "$root/docs/e2e-failure.png"; exit 1; }
pause() { sleep "${1:-0.5}"; }

# Windows of the running program that are shown, newest last.
shown() { xdotool search --pid "$app" --onlyvisible 2>/dev/null || true; }

# Waits for a shown window other than those given and prints it.
newWindow()
{
  local w known
  for _ in $(seq 100); do
    for w in $(shown); do
      known=0
      for k in "$@"; do [ "$w" = "$k" ] && known=1; done
      [ "$known" = 0 ] && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

start()
{
  (cd "$program" && exec ./fundledger >>"$work/program.log" 2>&1) &
  app=$!
  main=$(newWindow) || fail "the main window did not show"
  pause 1
}

# Without a window manager nobody hands the focus back when a window closes.
focusMain() { xdotool windowfocus --sync "$main"; pause 0.2; }

ended()
{
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || { app=""; return 0; }; sleep 0.1; done
  return 1
}

# Grid cells in window coordinates: the grid stands at 6, 42 under the 20-pixel menu bar, its
# header rows are 102 pixels high, data rows 24; column 0 is 145 wide, the others 130.
cellX() { echo $((6 + 1 + 145 + ($1 - 1) * 130 + 65)); }
cellY() { echo $((20 + 42 + 1 + 102 + ($1 - 2) * 24 + 12)); }

typeIntoCell()
{
  xdotool mousemove --window "$main" "$(cellX "$2")" "$(cellY "$1")" click 1
  pause 0.2
  xdotool type --delay 60 "$3"
  [ "${4:-}" = open ] || xdotool key Return
  pause 0.3
}

# A double of a saved record: the records follow 1052 bytes of header and descriptors, 166 each.
savedNumber() { od -A n -t f8 -j $((1052 + $2 * 166 + $3)) -N 8 "$1" | tr -d ' '; }
balanceOffset=122

# --- First run: register a purchase, add two days, save, exit ---
start
focusMain
xdotool key ctrl+a
purchase=$(newWindow "$main") || fail "New did not show the registration window"
pause 0.5
# The name box (274, 88, 112 x 20 in the form): its text typed over.
xdotool mousemove --window "$purchase" 330 98 click --repeat 3 1
pause 0.2
xdotool type --delay 80 '示例基金'
pause 0.3
import -window "$purchase" "$root/docs/purchase-window.png"
# The confirm button (464, 168, 96 x 40).
xdotool mousemove --window "$purchase" 512 188 click 1
pause 1
[ "$(shown | wc -l)" -eq 1 ] || fail "the registration window stayed open"

focusMain
xdotool key ctrl+i
pause 0.3
typeIntoCell 3 5 1.05
xdotool key ctrl+i
pause 0.3
# The edit is still open: Save ends it as Enter would, so the row is computed before it is saved.
typeIntoCell 4 5 0.98 open

xdotool key ctrl+s
dialog=$(newWindow "$main") || fail "Save did not show the save dialog"
pause 0.5
import -window "$dialog" "$root/docs/save-dialog.png"
xdotool key ctrl+a
xdotool type --delay 60 'demo-fund'
xdotool key Return
pause 1
saved=$program/databases/demo-fund.dat
[ -s "$saved" ] || fail "nothing was saved into the data folder"
size=$(stat -c %s "$saved")
# 9850 units at 0.98 after the 0.5 % redemption fee.
balance=$(savedNumber "$saved" 2 "$balanceOffset")
awk -v b="$balance" 'BEGIN { exit !(b > 9604.73 && b < 9604.75) }' || fail "the second day was saved with the balance $balance"

focusMain
xdotool key F1
help=$(newWindow "$main") || fail "F1 did not show the help window"
pause 0.5
import -window "$help" "$root/docs/help-window.png"
xdotool key Escape
pause 0.5

# The grid was changed: Exit asks, and No closes after the save made above.
focusMain
xdotool key ctrl+x
prompt=$(newWindow "$main") || fail "Exit did not ask whether to save"
pause 0.3
import -window "$prompt" "$root/docs/close-prompt.png"
# The letter of 否(N) answers the prompt.
xdotool key n
ended || fail "the program did not end after No"

# --- Second run: open the file and see the rows ---
start
focusMain
xdotool key ctrl+o
dialog=$(newWindow "$main") || fail "Open did not show the open dialog"
pause 0.5
# The fund file listed with its size, type and date in Chinese.
import -window "$dialog" "$root/docs/open-dialog.png"
xdotool type --delay 60 'demo-fund.dat'
xdotool key Return
pause 1
[ "$(shown | wc -l)" -eq 1 ] || fail "the open dialog stayed open"
import -window "$main" "$root/docs/main-window.png"

# The rows read back are written again: a plain Save keeps every record.
focusMain
xdotool key ctrl+s
pause 1
[ "$(stat -c %s "$saved")" -eq "$size" ] || fail "the reopened fund saved to a different size"

# Open and Save changed nothing in the grid: Exit asks nothing.
focusMain
xdotool key ctrl+x
ended || fail "Exit after an open asked something or did not end the program"
# --- Third run: the disk is full when the close prompt's Yes saves ---
# A tiny file system, filled up, under the data folder (mounting it needs root).
if [ "$(id -u)" -ne 0 ]; then
  echo "e2e: passed; the full-disk run needs root and was skipped; screenshots in docs/"
  exit 0
fi
data=$program/databases
mount -t tmpfs -o size=16k tmpfs "$data" || fail "cannot mount a small tmpfs for the full disk (run as root)"
mounted=$data
dd if=/dev/zero of="$data/filler" bs=1k count=64 2>/dev/null || true
start
focusMain
xdotool key ctrl+a
purchase=$(newWindow "$main") || fail "New did not show the registration window"
pause 0.5
xdotool mousemove --window "$purchase" 512 188 click 1
pause 1
focusMain
xdotool key ctrl+i
pause 0.3
typeIntoCell 3 5 1.05
# The rows' cells but the NAV cell, whose selection a save clears.
rowCells() { import -window "$main" -crop 1100x60+0+160 png:- | convert png:- -fill white -draw 'rectangle 670,0 802,60' "$1"; }
focusMain
rowCells "$work/rows-before.png"

# Exit, Yes at the prompt, and the fund's name typed into the save dialog.
exitSavingAs()
{
  focusMain
  xdotool key ctrl+x
  prompt=$(newWindow "$main") || fail "Exit did not ask whether to save"
  pause 0.3
  xdotool key y
  dialog=$(newWindow "$main" "$prompt") || fail "Yes did not show the save dialog"
  pause 0.5
  xdotool key ctrl+a
  xdotool type --delay 60 "$1"
  xdotool key Return
}
exitSavingAs full-fund
message=$(newWindow "$main" "$prompt" "$dialog") || fail "the failed save said nothing"
pause 0.5
import -window "$message" "$root/docs/not-saved.png"
xdotool key Return
pause 1
kill -0 "$app" 2>/dev/null || fail "the window closed although its save failed"
[ "$(shown | wc -l)" -eq 1 ] || fail "the main window is not the one window left"
[ -e "$data/full-fund.dat" ] && fail "a failed save left a fund file"
[ -z "$(find "$data" -name '.fundsave-*')" ] || fail "a failed save left its replacement file"
focusMain
rowCells "$work/rows-after.png"
[ "$(compare -metric AE "$work/rows-before.png" "$work/rows-after.png" null: 2>&1)" = 0 ] || fail "the rows changed after the failed save"

# Room again: Yes asks for the file again, saves and closes.
rm -f "$data/filler"
exitSavingAs full-fund
ended || fail "the program did not end after a Yes whose save succeeded"
[ -s "$data/full-fund.dat" ] || fail "the second Yes saved nothing"
echo "e2e: passed; screenshots in docs/"
