#!/bin/sh
# fuzz-instrumented.sh <archive>: every object of the archive that holds code has the fuzzer's edge
# counters (section __sancov_cntrs), i.e. it was compiled with -fsanitize=fuzzer-no-link. A fuzz target
# that links code without them runs blind there (see UNDER_TEST of kesl_add_fuzzer).
set -e
archive=$1
[ -f "$archive" ] || { echo "no archive $archive" >&2; exit 1; }
readelf -SW "$archive" | awk -v archive="$archive" '
  function done_member() {
    if (member != "" && code && !counters) { print "not instrumented: " member; bad = 1 }
    objects += (member != "")
  }
  /^File: / { done_member(); member = $2; code = 0; counters = 0; next }
  /__sancov_cntrs/ { counters = 1 }
  # A code section (flags with A and X) of non-zero size.
  /PROGBITS/ && $0 ~ /\] \.text/ {
    for (i = 1; i <= NF; ++i) if ($i == "PROGBITS") { size = $(i + 3); flags = $(i + 5) }
    if (size !~ /^0+$/ && flags ~ /X/) code = 1
  }
  END {
    done_member()
    if (objects == 0) { print "no objects in " archive; exit 1 }
    if (bad) exit 1
    print objects " objects of " archive ": instrumented"
  }'
