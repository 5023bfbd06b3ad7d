#!/usr/bin/env bash
# What Tab offers in each place of a quorvel command line: folders for --home,
# files for --ca-file (in each way of writing the value), nothing for a free
# text, the options elsewhere.
#   completion_paths.sh COMPLETION
set -euo pipefail
completion=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dir one" "$work/data" "$work/.hidden"
touch "$work/ca.pem" "$work/dump.txt"
cd "$work"

# Rows: the words of the command line, "|" between them, the last one being
# completed (empty when nothing is typed yet); then " -> " and the offers
# expected, sorted and joined by ",".
rows=(
  'quorvel|--home| -> .hidden,data,dir one'
  'quorvel|--home|d -> data,dir one'
  'quorvel|--home|di -> dir one'
  'quorvel|--ca-file| -> .hidden,ca.pem,data,dir one,dump.txt'
  'quorvel|--ca-file|c -> ca.pem'
  'quorvel|--home|=| -> .hidden,data,dir one'
  'quorvel|--home|= -> .hidden,data,dir one'
  'quorvel|--home|=|di -> dir one'
  'quorvel|--ca-file|=|c -> ca.pem'
  'quorvel|--home=di -> --home=dir one'
  'quorvel|--run-all|--home|/nonexistent/ -> <none>'
  'quorvel|--encipher| -> <none>'
  'quorvel|--run-all|--d -> --dry-run'
  'quorvel|--ca-file|ca.pem|--q -> --quiet'
  'quorvel|/ -> /S'
)

failures=0
for row in "${rows[@]}"; do
  line=${row% -> *}
  expected=${row#* -> }
  IFS='|' read -r -a words <<<"$line|"
  got=$(bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
                 _quorvel quorvel; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "${words[@]}" |
    sed '/^$/d' | sort | paste -sd, -)
  [[ -n $got ]] || got='<none>'
  if [[ $got != "$expected" ]]; then
    printf '%s<Tab>: offers [%s], expected [%s]\n' "${line//|/ }" "$got" "$expected" >&2
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "${#rows[@]} command lines complete as expected"
