#!/bin/sh
# Fails when an object file holds start-up code (static constructors).
for f in "$@"; do
  if objdump -h "$f" | grep -q 'init_array\|\.ctors'; then
    echo "start-up code in $f"
    exit 1
  fi
done
