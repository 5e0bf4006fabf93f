#!/usr/bin/env bash
# Reminder notifications over a private session bus against a fake notification server.
# Usage (inside scripts/lib/private-bus): notifications.sh QM_CALL HELPER_DIR
set -uo pipefail
qm_call=$1
helpers=$2
work=$(mktemp -d)
server_pid=
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # description, condition result
  if [[ $2 == 0 ]]; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}

start_server() {  # extra options
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  : >"$work/record"
  coproc SERVER { exec "$helpers/fake-notification-server" "$work/record" "$@"; }
  server_pid=$SERVER_PID
  read -r -t 10 line <&"${SERVER[0]}"
  [[ $line == ready ]] || { echo "server did not start"; exit 1; }
}

call() {  # JSON lines on stdin; HOME kept apart from the user's
  HOME=$work XDG_DATA_HOME=$work/data "$qm_call" 2>/dev/null
}

# No server on the bus: a clear failure, not success.
out=$(echo '{"cmd":"app_show_notification","args":{"title":"t","body":"b"}}' | call)
[[ $out == '{"error":"show reminder notification failed: '* ]]
check "no server gives a failure ($out)" $?

# Markup server: the body is escaped, the summary is plain text; hints and app name.
start_server
out=$(echo '{"cmd":"app_show_notification","args":{"title":"Pay </text> & go","body":"a\t</text>\nb"}}' | call)
check "markup server answers true" "$([[ $out == '{"ok":true}' ]]; echo $?)"
IFS=$'\t' read -r _ app entry summary body <"$work/record"
check "app name and desktop entry" "$([[ $app == 'Quillmark AI' && $entry == raz.adedidirazo.ziro ]]; echo $?)"
check "summary literal ($summary)" "$([[ $summary == 'Pay </text> & go' ]]; echo $?)"
check "body escaped ($body)" "$([[ $body == 'a &lt;/text&gt; b' ]]; echo $?)"

# Plain server: the body goes as it is.
start_server --no-markup
echo '{"cmd":"app_show_notification","args":{"title":"","body":"</text>"}}' | call >/dev/null
IFS=$'\t' read -r _ _ _ summary body <"$work/record"
check "plain body and default title ($summary|$body)" \
  "$([[ $summary == Reminder && $body == '</text>' ]]; echo $?)"

# A second call sent as soon as the first is answered starts 250 ms after the first started.
# The first starts after its line was sent, so the server sees the second at least 250 ms
# after that moment, however slow the machine; unspaced, it would follow within a few ms.
start_server
coproc harness { call; }
to_harness=${harness[1]}
from_harness=${harness[0]}
answered() {  # reads the harness's next answer into the record (a hang gives up after 20 s)
  local line
  read -r -t 20 line <&"$from_harness" && printf '%s\n' "$line" >>"$work/spaced"
}
: >"$work/spaced"
echo '{}' >&"$to_harness"  # answered at once: the harness is up
answered
python3 -c 'import time; print(int(time.monotonic() * 1000))' >"$work/sent"  # the server's clock
echo '{"cmd":"app_show_notification","args":{"title":"1","body":""}}' >&"$to_harness"
answered
echo '{"cmd":"app_show_notification","args":{"title":"2","body":""}}' >&"$to_harness"
answered
exec {to_harness}>&-
wait "$harness_PID"
check "both calls shown ($(tr '\n' ' ' <"$work/spaced"))" \
  "$([[ $(sed -n 2,3p "$work/spaced" | tr '\n' ' ') == '{"ok":true} {"ok":true} ' ]]; echo $?)"
mapfile -t times < <(cut -f1 "$work/record")
gap=$((${times[1]:-0} - $(<"$work/sent")))
check "second call spaced: shown ${gap} ms after the first was sent" \
  "$([[ ${#times[@]} == 2 && $gap -ge 250 ]]; echo $?)"

# A server that never answers: the call fails after the time-out, the next one works.
start_server --hang-once
start=$(date +%s)
# The second line goes once the server holds the first call's Notify.
out=$( (echo '{"cmd":"app_show_notification","args":{"title":"hung","body":""}}'
        for _ in $(seq 1000); do [[ -s $work/record ]] && break; sleep 0.02; done
        echo '{"cmd":"app_show_notification","args":{"title":"next","body":""}}') | call)
took=$(( $(date +%s) - start ))
first=$(sed -n 1p <<<"$out")
second=$(sed -n 2p <<<"$out")
# The second line was sent while the first still waited: it is refused as busy.
check "hung call times out (${took}s: $first)" \
  "$([[ $first == '{"error":"show reminder notification failed: Timeout was reached"}' && $took -ge 9 && $took -le 15 ]]; echo $?)"
check "call during the hang is busy" "$([[ $second == '{"error":"Another notification is still being shown."}' ]]; echo $?)"
out=$(echo '{"cmd":"app_show_notification","args":{"title":"after","body":""}}' | call)
check "next call succeeds" "$([[ $out == '{"ok":true}' ]]; echo $?)"

echo "notifications: $failures failed"
exit $((failures > 0))
