#!/usr/bin/env bash
# Runs one Windows test program under Wine for CTest (the cross build's emulator).
#
# Under load Wine now and then loses a process while starting it: wine ends at once and the
# program has printed nothing, not even the first line every test program prints. Only such a
# start is tried again, a few times; a program that printed anything is never run twice, so a
# real failure is reported as it happened. Output reaches CTest as it is written.
set -uo pipefail

printed=$(mktemp)
trap 'rm -f "$printed"' EXIT
for attempt in 1 2 3; do
  wine "$@" | tee "$printed"
  status=${PIPESTATUS[0]}
  if [ "$status" -eq 0 ] || [ -s "$printed" ]; then exit "$status"; fi
  echo "wine-test: wine ended with status $status before the program printed anything (try $attempt)" >&2
  sleep "$attempt"
done
exit "$status"
