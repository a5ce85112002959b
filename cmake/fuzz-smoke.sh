#!/bin/sh
# fuzz-smoke.sh <work folder> <fuzzer> <arguments...>: the smoke run of one fuzz target (see
# kesl_add_fuzzer). The work folder is emptied first: inputs found by an earlier run would change
# what this run tries, and a run must try the same inputs every time.
set -e
work=$1
shift
rm -rf "$work"
mkdir -p "$work"
exec "$@"
