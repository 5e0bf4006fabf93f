#!/usr/bin/env bash
# Recording from a real PulseAudio server: the fake microphone of e2e/tools/fake_mic.sh
# (a pipe source, 48 kHz stereo) as the default source, then the microphone suite against it.
# Usage: microphone.sh FAKE_MIC_SCRIPT BACKEND_TESTS
set -uo pipefail
fake_mic=$1
backend_tests=$2
work=$(mktemp -d)
cleanup() {
  "$fake_mic" stop "$work/mic"
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

"$fake_mic" start "$work/mic" >/dev/null || exit 1
set -a
# shellcheck disable=SC1091
source "$work/mic/env"
set +a

"$backend_tests" --gtest_filter='VoiceMicrophone.*' >"$work/suite.log" 2>&1
status=$?
cat "$work/suite.log"
if grep -q "SKIPPED" "$work/suite.log"; then
  echo "microphone: the suite was skipped"
  exit 1
fi
exit "$status"
