#!/usr/bin/env bash
# The hosted account's credentials in a real Secret Service: gnome-keyring on a private
# session bus, the account suite against it and a loopback fake of the account functions.
# Usage (inside scripts/lib/private-bus): pro_keyring.sh BACKEND_TESTS
set -uo pipefail
backend_tests=$1
work=$(mktemp -d)
keyring_pid=
cleanup() {
  [[ -n $keyring_pid ]] && kill "$keyring_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

. "$(dirname "$0")/keyring.sh"
start_keyring

QM_KEYRING_TEST=1 "$backend_tests" --gtest_filter='ProKeyring.*' >"$work/suite.log" 2>&1
status=$?
cat "$work/suite.log"
if grep -q "SKIPPED" "$work/suite.log"; then echo "FAIL the suite was skipped"; exit 1; fi
exit $status
