#!/usr/bin/env bash
# Provider keys in a real Secret Service: gnome-keyring on a private session bus. The store's
# own suite, then the key commands through qm-call; afterwards neither the log nor any answer
# holds a key. Without a Secret Service on the bus, saving fails with a clear text.
# Usage (inside scripts/lib/private-bus): provider_keys.sh QM_CALL BACKEND_TESTS
set -uo pipefail
qm_call=$1
backend_tests=$2
work=$(mktemp -d)
keyring_pid=
cleanup() {
  [[ -n $keyring_pid ]] && kill "$keyring_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # description, condition result
  if [[ $2 == 0 ]]; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

gemini="AIza$(printf 'k%.0s' {1..31})Zq9"
answers=$work/answers
call() {  # one JSON call; the answer goes to stdout and to the answers file
  local out
  out=$(echo "$1" | (cd "$work" && "$qm_call" 2>>"$work/stderr"))
  echo "$out" >>"$answers"
  echo "$out"
}
field() {  # JSON answer, python expression over `a`
  python3 -c 'import json,sys; a=json.loads(sys.argv[1]); print(eval(sys.argv[2]))' "$1" "$2"
}

# No Secret Service on the bus: a clear failure, nothing written anywhere.
out=$(echo "{\"cmd\":\"ai_save_provider_key\",\"args\":{\"provider\":\"gemini\",\"key\":\"$gemini\"}}" |
  DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$qm_call" 2>/dev/null)
echo "$out" >>"$answers"
check "no Secret Service: clear save failure ($out)" \
  "$([[ $out == *'"error":"save Gemini provider key: no Secret Service answers on the session bus'* ]]; echo $?)"

. "$(dirname "$0")/keyring.sh"
start_keyring

QM_KEYRING_TEST=1 "$backend_tests" --gtest_filter='SecretCredentialStore.*' >"$work/suite.log" 2>&1
check "credential store suite" "$?"
grep -q "SKIPPED" "$work/suite.log" && check "credential store suite ran" 1

# Save: trimmed, stored under the provider account, answered masked.
out=$(call "{\"cmd\":\"ai_save_provider_key\",\"args\":{\"provider\":\" GEMINI \",\"key\":\"  $gemini  \"}}")
check "save answers masked ($out)" \
  "$([[ $(field "$out" "a['ok']['providers'][0] == {'id': 'gemini', 'label': 'Gemini', 'hasKey': True, 'masked': 'AIza...kZq9', 'locked': False}") == True ]]; echo $?)"
stored=$(secret-tool lookup service ZizeduvodOZ account api_key_gemini)
check "the keyring holds the trimmed key" "$([[ $stored == "$gemini" ]]; echo $?)"

# The check order: empty, length, prefix.
for pair in "   |Enter a Gemini API key before saving." \
  "AIza12|Gemini keys should be at least 30 characters." \
  "xyz|Gemini keys should be at least 30 characters." \
  "$(printf 'x%.0s' {1..40})|Gemini keys should start with AIza."; do
  key=${pair%%|*} text=${pair#*|}
  out=$(call "{\"cmd\":\"ai_save_provider_key\",\"args\":{\"provider\":\"gemini\",\"key\":\"$key\"}}")
  check "refused: $text" "$([[ $(field "$out" "a['error']") == "$text" ]]; echo $?)"
done

# Masking: 8 characters show "saved", 9 show four and four.
echo -n "12345678" | secret-tool store --label=t service ZizeduvodOZ account api_key_openai
echo -n "123456789" | secret-tool store --label=t service ZizeduvodOZ account api_key_groq
out=$(call '{"cmd":"ai_provider_key_state","args":{}}')
check "8 characters mask as saved" "$([[ $(field "$out" "a['ok']['providers'][1]['masked']") == saved ]]; echo $?)"
check "9 characters mask as 1234...6789" \
  "$([[ $(field "$out" "a['ok']['providers'][3]['masked']") == 1234...6789 ]]; echo $?)"

# Deleting a key that was never saved succeeds.
out=$(call '{"cmd":"ai_delete_provider_key","args":{"provider":"anthropic"}}')
check "delete of a missing key succeeds" "$([[ $(field "$out" "a['ok']['supported']") == True ]]; echo $?)"
out=$(call '{"cmd":"ai_delete_provider_key","args":{"provider":"gemini"}}')
check "delete removes the key" "$([[ -z $(secret-tool lookup service ZizeduvodOZ account api_key_gemini) ]]; echo $?)"
out=$(call '{"cmd":"ai_classify_tasks","args":{"provider":"gemini","text":"buy milk","segmentation":"atomize"}}')
check "classify without a key ($out)" \
  "$([[ $(field "$out" "a['error']") == 'Save a Gemini API key before using cloud classification.' ]]; echo $?)"

# The key appears in no log line and no answer.
log=$(find "$work" -name 'app*.log' | head -1)
check "the log was written (${log:-none})" "$([[ -n $log ]]; echo $?)"
check "no key in the log" "$(! grep -rqF "$gemini" "$work/data" "$work/config" "$work/stderr"; echo $?)"
check "no key in an answer" "$(! grep -qF "$gemini" "$answers"; echo $?)"

# A locked keyring: the key state tells which keys are there and that the keyring is locked,
# and nothing asks for its password (no prompter is called on the bus).
secret_pid() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.secrets 2>/dev/null |
    grep -o '[0-9]*' | tail -1
}
restart_keyring() {  # data folder, unlock password or "" for a locked start
  kill "$(secret_pid)" 2>/dev/null
  for _ in $(seq 100); do [[ -z $(secret_pid) ]] && break; sleep 0.1; done
  if [[ -n $2 ]]; then
    printf '%s\n' "$2" | XDG_DATA_HOME=$1 gnome-keyring-daemon --daemonize --unlock --components=secrets >/dev/null
  else
    XDG_DATA_HOME=$1 gnome-keyring-daemon --daemonize --components=secrets </dev/null >/dev/null
  fi
  for _ in $(seq 100); do [[ -n $(secret_pid) ]] && break; sleep 0.1; done
}
restart_keyring "$work/locked" "pass-word"
echo -n "$gemini" | secret-tool store --label=t service ZizeduvodOZ account api_key_gemini
restart_keyring "$work/locked" ""
# The watch also records marker signals: one seen means all that was sent before it was too.
coproc watch {
  exec dbus-monitor --session "destination='org.gnome.keyring.SystemPrompter'" \
    "type='signal',interface='test.Marker'" 2>&1
}
monitor=$watch_PID
exec {from_watch}<&"${watch[0]}"  # a copy that command substitutions can read too
: >"$work/monitor"
seen() {  # pattern: records the watch's lines as they come until one holds it (a hang: 20 s)
  local line
  while read -r -t 20 line <&"$from_watch"; do
    printf '%s\n' "$line" >>"$work/monitor"
    [[ $line == *"$1"* ]] && return 0
  done
  return 1
}
caught_up() {  # marker name: sends it and waits until the watch has seen it
  gdbus emit --session --object-path /test --signal "test.Marker.$1" >/dev/null &&
    seen "member=$1"
}
# dbus-monitor gives up its name once it has become a monitor.
check "the prompt watch is running" "$(seen 'member=NameLost'; echo $?)"
out=$(call '{"cmd":"ai_provider_key_state","args":{}}')
check "locked keyring: the key is there and locked ($out)" \
  "$([[ $(field "$out" "a['ok']['locked'] and a['ok']['providers'][0] == {'id': 'gemini', 'label': 'Gemini', 'hasKey': True, 'masked': '', 'locked': True}") == True ]]; echo $?)"
check "the prompt watch caught up after the key state" "$(caught_up KeyState; echo $?)"
prompts=$(grep -c 'destination=org.gnome.keyring.SystemPrompter' "$work/monitor")
# The watch itself sees a lookup that unlocks (the prompter cannot show here and fails).
timeout 20 secret-tool lookup service ZizeduvodOZ account api_key_gemini >/dev/null 2>&1
check "the prompt watch caught up after the lookup" "$(caught_up Lookup; echo $?)"
kill "$monitor"
check "locked keyring: no prompt was asked for ($prompts)" "$([[ $prompts == 0 ]]; echo $?)"
check "the prompt watch sees an unlocking lookup" \
  "$(grep -q 'destination=org.gnome.keyring.SystemPrompter' "$work/monitor"; echo $?)"

# No default keyring to store into: a clear text that says what to do, not an object path.
restart_keyring "$work/empty" ""
out=$(call "{\"cmd\":\"ai_save_provider_key\",\"args\":{\"provider\":\"gemini\",\"key\":\"$gemini\"}}")
check "no default keyring: clear save failure ($out)" \
  "$([[ $(field "$out" "a['error']") == "save Gemini provider key: the Secret Service has no default keyring to keep it in; create a keyring and make it the default, or unlock the default one, in your desktop's passwords tool (such as Passwords and Keys), and try again" ]]; echo $?)"
keyring_pid=$(secret_pid)

echo "provider keys: $failures failed"
exit $((failures > 0))
