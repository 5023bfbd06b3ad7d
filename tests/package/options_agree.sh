#!/usr/bin/env bash
# Every option "quorvel --help" lists has an entry in the manual page and in
# the bash completion, and neither offers an option --help does not know.
# Each difference is named with the file to write it into.
#   options_agree.sh QUORVEL MANUAL_PAGE COMPLETION
set -euo pipefail
quorvel=$1 manual=$2 completion=$3
failures=0

# Option lines of the usage text: two spaces, then "--name" or "/S".
help_options() {
  "$quorvel" --help | sed -nE 's,^  (--[a-z0-9-]+|/S)( .*)?$,\1,p' | sort -u
}

# The options the rendered OPTIONS section describes (tags stand at the
# section's text indent; descriptions are indented further).
manual_options() {
  local rendered
  rendered=$(groff -man -Tascii -P-c -P-b -P-u -rLL=200n "$manual" 2>/dev/null)
  sed -n '/^OPTIONS$/,/^[A-Z]/p' <<<"$rendered" |
    sed -nE 's,^       (--[a-z0-9-]+|/S)( .*)?$,\1,p' | sort -u
}

# What Tab offers after "quorvel ".
completion_options() {
  bash -c 'source "$1"; COMP_WORDS=(quorvel ""); COMP_CWORD=1; _quorvel quorvel "" quorvel
           printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" | sort -u
}

# Names each option of list $1 that list $2 lacks, with message $3.
report() {
  local option
  for option in $(comm -23 <(printf '%s\n' "$1") <(printf '%s\n' "$2")); do
    printf '%s: %s\n' "$option" "$3" >&2
    failures=$((failures + 1))
  done
}

help=$(help_options)
man=$(manual_options)
completes=$(completion_options)
if [[ -z $help || -z $man || -z $completes ]]; then
  echo "no options read: --help [$help], manual page [$man], completion [$completes]" >&2
  exit 1
fi

report "$help" "$man" "listed by quorvel --help but not in the manual page $manual (add a .TP entry under OPTIONS)"
report "$help" "$completes" "listed by quorvel --help but not offered by the bash completion $completion (add it to _quorvel_options; a value that is a path goes into _quorvel_value)"
report "$man" "$help" "described in the manual page $manual but not listed by quorvel --help (src/app/command_line.cpp, UsageText)"
report "$completes" "$help" "offered by the bash completion $completion but not listed by quorvel --help (src/app/command_line.cpp, UsageText)"

# The page must render without a complaint from groff, as lintian checks too.
warnings=$(groff -man -ww -z "$manual" 2>&1 || true)
if [[ -n $warnings ]]; then
  printf 'the manual page does not render cleanly:\n%s\n' "$warnings" >&2
  failures=$((failures + 1))
fi

if ((failures > 0)); then exit 1; fi
echo "options agree: $(tr '\n' ' ' <<<"$help")"
