#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page says what the command's --help says: every command, every option of each
# command (and the values of an option such as --format png|jpg), every exit status and every
# environment variable, every parameter with its description, and no option that a command does not
# have.
# Usage: manual_matches_help.sh ONDAMERE_COMMAND MANUAL_SOURCE [SOURCE_DIR...]
#   SOURCE_DIR: folders whose code is searched for the ONDAMERE_* variables it reads.
# In the manual (scdoc) a term is a line that starts with * and is followed by its indented
# description. An option is a term *--name* (or *-x*) under `# OPTIONS` (every command) or under
# a `## ` subsection of `# COMMANDS` whose heading names the commands it is for ("## apply",
# "## Options of apply, animate and edit"); an exit status a term *N* under `# EXIT STATUS`; a
# variable a term *NAME* (or *A*, *B*) under `# ENVIRONMENT`.
set -uo pipefail
command=$1 manual=$2
shift 2
name=$(basename "$manual")
failures=0
fail() { echo "$name: $*"; failures=$((failures + 1)); }

# The manual's terms as SECTION, SUBSECTION and TERM between tabs.
terms=$(awk '/^# /{section=substr($0,3); sub_=""}
             /^## /{sub_=substr($0,4)}
             /^\t/ && previous ~ /^\*/ {print section "\t" sub_ "\t" previous}
             {previous=$0}' "$manual")
terms_of() { awk -F'\t' -v s="$1" '$1 == s {print $3}' <<<"$terms"; }
options_in() { grep -o '\*--\?[a-z0-9-]*\*' | tr -d '*'; }
words_of() { tr -c 'a-z0-9\n' ' ' | tr ' ' '\n' | grep -v '^$'; }

main_help=$("$command" --help) || { echo "$command --help failed"; exit 1; }
command_lines=$(sed -n '/^Commands:/,/^$/p' <<<"$main_help" | grep '^  [a-z]')
commands=$(awk '{print $1}' <<<"$command_lines" | sort -u)
[ -n "$commands" ] || { echo "no commands found in \`ondamere --help\`"; exit 1; }

# Each command and sub-command has a line in the synopsis.
synopsis=$(sed -n '/^# SYNOPSIS/,/^# [A-Z]/p' "$manual" | tr -d '*_')
while read -r first second _; do
  usage="ondamere $first"
  [[ $second =~ ^[a-z]+$ ]] && usage+=" $second"
  grep -q "^$usage\b" <<<"$synopsis" || fail "SYNOPSIS has no line for \`$usage\` (from \`ondamere --help\`)"
done <<<"$command_lines"

global=$(terms_of OPTIONS | options_in | sort -u)
declare -A help_options=()
for c in $commands; do
  help=$("$command" "$c" --help) || { fail "\`ondamere $c --help\` failed"; continue; }
  grep -qx "## $c" "$manual" || fail "COMMANDS has no subsection \"## $c\" (a command of \`ondamere --help\`)"
  option_lines=$(sed -n '/^Options:/,$p' <<<"$help" | grep -E '^  -')
  listed=$(sed 's/^  //; s/  .*//' <<<"$option_lines" | grep -oE -- '--?[a-z0-9-]+' | sort -u)
  help_options[$c]=$listed
  # The manual's terms for this command: in the subsections whose heading names it.
  mine=$(awk -F'\t' -v c="$c" '$1 == "COMMANDS" { n = split($2, w, /[^a-z0-9]+/); for (i = 1; i <= n; i++) if (w[i] == c) print $3 }' <<<"$terms")
  for option in $listed; do
    grep -qx -- "$option" <<<"$global" && continue
    term=$(grep -E -- "^\*${option}\*|, \*${option}\*" <<<"$mine" | head -1)
    if [ -z "$term" ]; then
      fail "\`ondamere $c --help\` lists $option, but no term *$option* under a COMMANDS subsection naming $c describes it"
      continue
    fi
    # Values given as a|b|c in the help are all named by the manual's term.
    values=$(grep -E -- "^  (-[a-z], )?${option} " <<<"$option_lines" | awk '{print $2}' | grep -E '^[a-z0-9]+(\|[a-z0-9]+)+$')
    for value in ${values//|/ }; do
      words_of <<<"$term" | grep -qx "$value" ||
        fail "the term for $option under $c does not name the value $value (\`ondamere $c --help\`: $values)"
    done
  done
done

# No option in the manual that its commands do not have.
while IFS=$'\t' read -r section subsection term; do
  for option in $(options_in <<<"$term"); do
    if [ "$section" = OPTIONS ]; then
      for c in $commands; do
        grep -qx -- "$option" <<<"${help_options[$c]}" || grep -q -- "$option" <<<"$main_help" ||
          fail "OPTIONS describes $option for every command, but \`ondamere $c --help\` does not list it"
      done
      continue
    fi
    named=0
    for c in $(words_of <<<"$subsection"); do
      [ -n "${help_options[$c]+set}" ] || continue
      named=1
      grep -qx -- "$option" <<<"${help_options[$c]}" ||
        fail "\"## $subsection\" describes $option, which \`ondamere $c --help\` does not list"
    done
    [ $named = 1 ] || fail "\"## $subsection\" describes $option but names no command of \`ondamere --help\`"
  done
done < <(grep -P '^(OPTIONS|COMMANDS)\t[^\t]*\t\*-' <<<"$terms")

# Exit statuses.
statuses=$(sed -n '/^Exit status:/,$p' <<<"$main_help" | grep -oE '(^ +|; )[0-9]+ ' | grep -oE '[0-9]+' | sort -un)
[ -n "$statuses" ] || fail "no exit statuses found in \`ondamere --help\`"
for status in $statuses; do
  terms_of "EXIT STATUS" | grep -qx "\*$status\*" || fail "EXIT STATUS has no term *$status* (\`ondamere --help\` lists it)"
done

# Parameters: each one `presets --help` lists ("  NAME  FORM  description") is a term *NAME* FORM
# under PARAMETERS, described by the same words.
parameters=$("$command" presets --help | sed -n '/^Parameters/,/^$/p' | grep '^  [a-zA-Z]' | sed -E 's/^  ([^ ]+) +(.+[^ ])  +(.+)$/\1\t\2\t\3/')
[ -n "$parameters" ] || fail "no parameters found in \`ondamere presets --help\`"
described=$(awk '/^# /{section=substr($0,3)} section == "PARAMETERS" && /^\t/ && previous ~ /^\*/ {print previous "\t" substr($0,2)} {previous=$0}' "$manual")
while IFS=$'\t' read -r parameter form description; do
  [ -n "$parameter" ] || continue
  line=$(awk -F'\t' -v t="*$parameter* $form" '$1 == t {print $2}' <<<"$described")
  [ -n "$line" ] || { fail "PARAMETERS has no term *$parameter* $form (\`ondamere presets --help\` lists it)"; continue; }
  [ "$(tr 'A-Z' 'a-z' <<<"${line%.}")" = "$(tr 'A-Z' 'a-z' <<<"$description")" ] ||
    fail "PARAMETERS describes $parameter as \"$line\", \`ondamere presets --help\` as \"$description\""
done <<<"$parameters"
[ "$(grep -c . <<<"$parameters")" = "$(grep -c . <<<"$described")" ] ||
  fail "PARAMETERS describes a parameter that \`ondamere presets --help\` does not list"

# Environment variables: those the help texts name and the ONDAMERE_* ones the code reads.
environment=$(terms_of ENVIRONMENT | grep -oE '\*[A-Z][A-Z0-9_]*\*' | tr -d '*')
variables=$( { for c in "" $commands; do "$command" $c --help; done | grep -oE '\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\b'
               [ $# -gt 0 ] && grep -rhoE '"ONDAMERE_[A-Z0-9_]+"' "$@" | tr -d '"'; } | sort -u)
for variable in $variables; do
  grep -qx "$variable" <<<"$environment" || fail "ENVIRONMENT does not describe $variable (read by the command)"
done

if [ $failures -gt 0 ]; then
  echo "$failures differences between $name and the command's --help: update the manual page"
  exit 1
fi
echo "$name describes every command, option, exit status, variable and parameter of the command"
