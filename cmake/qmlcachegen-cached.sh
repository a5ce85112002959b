#!/bin/sh
# Launcher of the custom commands of the qml folder: the Qt Quick compiler's runs, one per QML and
# script file (about 1,300 a build), come out of a cache beside the compiler cache; every other
# command runs as it is.
#
# The compiler's output depends on its own program, the file's path in the resources (the alias its
# line in the .qrc gives) and the file's text, and on nothing of the checkout's place: those three are
# the key. CCACHE_DISABLE turns this cache off as it does the compiler cache (a cold build).
case "$1" in
  */qmlcachegen) ;;
  *) exec "$@" ;;
esac
case "${CCACHE_DISABLE:-}" in
  ''|0|false|no|disable) ;;
  *) exec "$@" ;;
esac

tool=$1
shift
qrc= input= output= next=
for a in "$@"; do
  if [ "$next" = output ]; then
    output=$a
    next=
    continue
  fi
  case "$a" in
    --resource=*) qrc=${a#--resource=} ;;
    -o) next=output ;;
    -*) exec "$tool" "$@" ;; # a form this cache does not know
    *) [ -z "$input" ] || exec "$tool" "$@"
       input=$a ;;
  esac
done
if [ -z "$qrc" ] || [ -z "$input" ] || [ -z "$output" ] || [ ! -f "$input" ]; then
  exec "$tool" "$@"
fi
alias=$(grep -F ">$input</file>" "$qrc" | sed -n 's/.*alias="\([^"]*\)".*/\1/p' | head -n 1)
[ -n "$alias" ] || exec "$tool" "$@"

key=$({ echo "qmlcachegen-cached 1"; sha256sum < "$tool"; echo "$alias"; cat "$input"; } | sha256sum | cut -c1-40)
dir=${CCACHE_DIR:-$HOME/.cache/kesl-ccache}/kesl-qmlcachegen/$(echo "$key" | cut -c1-2)
entry=$dir/$key.cpp
if [ -f "$entry" ] && cp "$entry" "$output"; then
  touch "$entry" # scripts/test drops entries unused for a month
  exit 0
fi
"$tool" "$@" || exit $?
mkdir -p "$dir" && tmp=$(mktemp "$dir/.tmp.XXXXXX") && cp "$output" "$tmp" && mv "$tmp" "$entry" || rm -f "$tmp"
exit 0
