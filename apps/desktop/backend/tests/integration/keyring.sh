# Sourced by the integration scripts: starts an unlocked gnome-keyring on the session bus
# (its files under $work) and waits until it owns the Secret Service name.
start_keyring() {
  echo "" | gnome-keyring-daemon --daemonize --unlock --components=secrets >"$work/keyring.env"
  keyring_pid=$(sed -n 's/^GNOME_KEYRING_PID=//p' "$work/keyring.env")
  for _ in $(seq 100); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets 2>/dev/null | grep -q true && break
    sleep 0.1
  done
}
