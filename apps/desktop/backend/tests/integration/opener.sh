#!/usr/bin/env bash
# Opening folders and task files through the desktop's default programs (stub programs on
# PATH, registered for text/plain and inode/directory) and revealing a file through a fake
# org.freedesktop.FileManager1 on a private session bus.
# Usage (inside scripts/lib/private-bus): opener.sh QM_CALL HELPER_DIR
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

# Stub programs: each records its arguments (one per line after the count), where its
# standard output goes, and how many other descriptors it was given.
mkdir -p "$work/bin" "$work/data/applications" "$work/config" "$work/sysdata"
for stub in stub-editor stub-files; do
  cat >"$work/bin/$stub" <<STUB
#!/bin/bash
# bash itself holds the script open on descriptor 255; ls lists its parent's descriptors.
out=\$(readlink /proc/\$\$/fd/1)
ls /proc/\$\$/fd >"$work/$stub.fds"
others=\$(grep -cvxE '0|1|2|255' "$work/$stub.fds")
{ echo "\$#"; printf '%s\n' "\$@"; echo "stdout=\$out"; echo "others=\$others"; } >"$work/$stub.tmp"
mv "$work/$stub.tmp" "$work/$stub.rec"
STUB
  chmod +x "$work/bin/$stub"
done
cat >"$work/data/applications/stub-editor.desktop" <<'EOF2'
[Desktop Entry]
Type=Application
Name=Stub editor
Exec=stub-editor %f
MimeType=text/plain;
EOF2
cat >"$work/data/applications/stub-files.desktop" <<'EOF2'
[Desktop Entry]
Type=Application
Name=Stub files
Exec=stub-files %f
MimeType=inode/directory;
EOF2
cat >"$work/config/mimeapps.list" <<'EOF2'
[Default Applications]
text/plain=stub-editor.desktop
inode/directory=stub-files.desktop
EOF2

root="$work/Documents/Quillmark AI"
odd='it'"'"'s "odd" $(touch pwned) `touch pwned2` a.md'
mkdir -p "$root/Tasks/active"
echo "task" >"$root/Tasks/active/$odd"

call() {  # JSON lines on stdin
  (cd "$work" && HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
    XDG_DATA_DIRS=$work/sysdata PATH="$work/bin:$PATH" "$qm_call" 2>/dev/null)
}
json_args() {  # relative path -> args object text
  python3 -c 'import json,sys; print(json.dumps({"rootPath": sys.argv[1], "relativePath": sys.argv[2]}))' "$root" "$1"
}
wait_for() {  # file
  for _ in $(seq 50); do [[ -f $1 ]] && return 0; sleep 0.1; done
  return 1
}

# A task file opens in the text editor: one argument, the full path, nothing inherited.
out=$(echo "{\"cmd\":\"vault_open_markdown_file\",\"args\":$(json_args "Tasks/active/$odd")}" | call)
check "open answers null ($out)" "$([[ $out == '{"ok":null}' ]]; echo $?)"
wait_for "$work/stub-editor.rec"
mapfile -t rec <"$work/stub-editor.rec"
check "editor got one argument (${rec[0]:-none})" "$([[ ${rec[0]:-} == 1 ]]; echo $?)"
check "editor got the full path (${rec[1]:-})" "$([[ ${rec[1]:-} == "$root/Tasks/active/$odd" ]]; echo $?)"
check "editor output goes nowhere (${rec[2]:-})" "$([[ ${rec[2]:-} == stdout=/dev/null ]]; echo $?)"
check "editor inherited no descriptor (${rec[3]:-})" "$([[ ${rec[3]:-} == others=0 ]]; echo $?)"
check "no shell ran the name" "$([[ ! -e $work/pwned && ! -e $work/pwned2 ]]; echo $?)"

# The task folder opens in the file manager.
out=$(echo "{\"cmd\":\"vault_open_folder\",\"args\":{\"rootPath\":\"$root\"}}" | call)
wait_for "$work/stub-files.rec"
mapfile -t rec <"$work/stub-files.rec"
check "folder opened ($out): ${rec[1]:-}" "$([[ $out == '{"ok":null}' && ${rec[0]:-} == 1 && ${rec[1]:-} == "$root" ]]; echo $?)"
rm -f "$work/stub-files.rec"

# Reveal with a file manager on the bus: ShowItems with the one file.
: >"$work/shown"
coproc SERVER { exec "$helpers/fake-file-manager" "$work/shown"; }
server_pid=$SERVER_PID
read -r -t 10 line <&"${SERVER[0]}"
[[ $line == ready ]] || { echo "file manager did not start"; exit 1; }
out=$(echo "{\"cmd\":\"vault_reveal_task_file\",\"args\":$(json_args "Tasks/active/$odd")}" | call)
IFS=$'\t' read -r count shown <"$work/shown"
check "reveal answers null ($out)" "$([[ $out == '{"ok":null}' ]]; echo $?)"
check "ShowItems got one item ($count: $shown)" "$([[ $count == 1 && $shown == "$root/Tasks/active/$odd" ]]; echo $?)"
kill "$server_pid"
wait "$server_pid" 2>/dev/null
server_pid=

# Without a file manager on the bus, the file's folder is opened instead.
out=$(echo "{\"cmd\":\"vault_reveal_task_file\",\"args\":$(json_args "Tasks/active/$odd")}" | call)
wait_for "$work/stub-files.rec"
mapfile -t rec <"$work/stub-files.rec"
check "reveal falls back to the folder ($out): ${rec[1]:-}" "$([[ ${rec[1]:-} == "$root/Tasks/active" ]]; echo $?)"

error_is() {  # answer, expected error text
  python3 -c 'import json,sys; sys.exit(0 if json.loads(sys.argv[1]).get("error") == sys.argv[2] else 1)' "$1" "$2"
  echo $?
}

# A default editor that runs in a terminal, with no terminal program to run it in.
cat >"$work/data/applications/stub-term-editor.desktop" <<'EOF2'
[Desktop Entry]
Type=Application
Name=Stub terminal editor
Exec=stub-editor %f
Terminal=true
MimeType=text/plain;
EOF2
sed -i 's/^text\/plain=.*/text\/plain=stub-term-editor.desktop/' "$work/config/mimeapps.list"
out=$(echo "{\"cmd\":\"vault_open_markdown_file\",\"args\":$(json_args "Tasks/active/$odd")}" |
  (cd "$work" && HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
    XDG_DATA_DIRS=$work/sysdata PATH="$work/bin" "$qm_call" 2>/dev/null))
check "a terminal editor without a terminal says so ($out)" "$(error_is "$out" "open $root/Tasks/active/$odd: the default text editor runs in a terminal, and no terminal program was found. Choose another default text editor for text files in your desktop's settings, or install a terminal, then try again.")"

# No program for plain text or for folders: plain words naming the file or folder.
rm "$work/config/mimeapps.list" "$work/data/applications/stub-editor.desktop" \
  "$work/data/applications/stub-term-editor.desktop" "$work/data/applications/stub-files.desktop"
out=$(echo "{\"cmd\":\"vault_open_markdown_file\",\"args\":$(json_args "Tasks/active/$odd")}" | call)
check "no editor says so ($out)" "$(error_is "$out" "open $root/Tasks/active/$odd: no text editor is set up to open text files. Install a text editor, or choose a default one for text files in your desktop's settings, then try again.")"
out=$(echo "{\"cmd\":\"vault_open_folder\",\"args\":{\"rootPath\":\"$root\"}}" | call)
check "no file manager says so ($out)" "$(error_is "$out" "open $root: no file manager is set up to open folders. Install a file manager, or choose a default one for folders in your desktop's settings, then try again.")"

# Without a window there is no save dialog: a clear failure, and nothing is written.
out=$(echo "{\"cmd\":\"vault_backup\",\"args\":{\"rootPath\":\"$root\",\"title\":\"t\",\"filterName\":\"f\",\"defaultName\":\"b.zip\"}}" | call)
check "headless save dialog fails ($out)" "$([[ $out == '{"error":"show the save dialog: there is no window to show it in"}' ]]; echo $?)"

echo "opener: $failures failed"
exit $((failures > 0))
