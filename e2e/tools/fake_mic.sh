#!/usr/bin/env bash
# A fake microphone: a private PulseAudio server whose default source reads a FIFO.
#
#   fake_mic.sh start DIR       starts the server with its socket, FIFO and log in DIR and
#                               prints the environment a client needs (also kept in DIR/env):
#                                 PULSE_SERVER=unix:DIR/native
#                                 FAKE_MIC_FIFO=DIR/mic.fifo   (s16le, 48,000 Hz, 2 channels)
#                                 FAKE_MIC_PID=<server pid>
#   fake_mic.sh say DIR TEXT    speaks TEXT (espeak-ng, converted by sox) into the microphone
#   fake_mic.sh play DIR FILE   writes raw s16le 48 kHz stereo PCM from FILE into the microphone
#   fake_mic.sh stop DIR        ends the server
#
# The source delivers what is written as fast as it is written and nothing otherwise (no
# silence in between), so write only while a recording runs: audio with no reader is dropped.
set -euo pipefail

usage() {
  sed -n '2,14p' "$0" >&2
  exit 2
}
[[ $# -ge 2 ]] || usage
command=$1
dir=$2
fifo=$dir/mic.fifo

start() {
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  fifo=$dir/mic.fifo
  rm -f "$fifo" "$dir/native"
  cat >"$dir/default.pa" <<EOF
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
load-module module-null-sink sink_name=fakespeaker
load-module module-pipe-source source_name=fakemic file=$fifo format=s16le rate=48000 channels=2
set-default-source fakemic
set-default-sink fakespeaker
EOF
  # The server's own state stays in DIR, away from any real session.
  HOME=$dir XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir/config \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    --system=no -F "$dir/default.pa" --log-target="file:$dir/pulseaudio.log" </dev/null >/dev/null 2>&1 &
  local pid=$!
  echo "$pid" >"$dir/pid"
  for _ in $(seq 100); do
    if [[ -p $fifo ]] && PULSE_SERVER=unix:$dir/native pactl get-default-source 2>/dev/null |
      grep -qx fakemic; then
      printf 'PULSE_SERVER=unix:%s\nFAKE_MIC_FIFO=%s\nFAKE_MIC_PID=%s\n' "$dir/native" "$fifo" "$pid" |
        tee "$dir/env"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "fake_mic: the PulseAudio server did not start (see $dir/pulseaudio.log)" >&2
  kill "$pid" 2>/dev/null || true
  return 1
}

stop() {
  [[ -f $dir/pid ]] || return 0
  local pid
  pid=$(cat "$dir/pid")
  kill -CONT "$pid" 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  rm -f "$dir/pid" "$dir/native" "$fifo"
}

case $command in
  start) start ;;
  stop) stop ;;
  say)
    [[ $# -eq 3 && -p $fifo ]] || usage
    espeak-ng --stdout -- "$3" | sox -q -t wav - -t raw -e signed-integer -b 16 -L -r 48000 -c 2 - >"$fifo"
    ;;
  play)
    [[ $# -eq 3 && -p $fifo ]] || usage
    cat -- "$3" >"$fifo"
    ;;
  *) usage ;;
esac
