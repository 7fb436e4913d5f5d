# SPDX-License-Identifier: MIT
# Bash completion of the ondamere command. Commands, options and their arguments are read from
# the command's own --help, preset names from `ondamere presets list`, so that they never drift.

# The options of COMMAND's --help, one "OPTION ARGUMENT" a line (ARGUMENT empty for a flag).
_ondamere_options() {
  "$1" "$2" --help 2>/dev/null | sed -n '/^Options:/,$p' | sed -n 's/^  \(-[^ ].*\)/\1/p' |
    sed 's/  .*//; s/,//g' | awk '{ arg = ($NF ~ /^-/) ? "" : $NF; for (i = 1; i <= NF; i++) if ($i ~ /^-/) print $i, arg }'
}

_ondamere_presets() {
  "$1" presets list 2>/dev/null | sed -e '/^?/d' -e 's/^[#>]//'
}

# Adds to COMPREPLY the lines of $1 that begin with the current word, quoted.
_ondamere_reply() {
  local line
  while IFS= read -r line; do
    [[ -n $line && $line == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$line")")
  done <<<"$1"
}

_ondamere_files() {
  compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  COMPREPLY+=($(compgen "$1" -- "$cur"))
}

# Completes the argument of kind KIND (as --help names it: NAME, FILE, DIR, PATH, a|b|c, ...).
_ondamere_argument() {
  local program=$1 kind=$2
  case $kind in
    NAME) _ondamere_reply "$(_ondamere_presets "$program")" ;;
    PRESET\|FILE) _ondamere_reply "$(_ondamere_presets "$program")"; _ondamere_files -f ;;
    FILE | PATH) _ondamere_files -f ;;
    DIR) _ondamere_files -d ;;
    *\|*) [[ $kind =~ ^[a-z0-9|]+$ ]] && _ondamere_reply "${kind//|/$'\n'}" ;;
  esac
}

_ondamere() {
  COMPREPLY=()
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local program=${COMP_WORDS[0]}
  program=${program/#\~/$HOME}
  if [ "$COMP_CWORD" -eq 1 ]; then
    _ondamere_reply "$("$program" --help 2>/dev/null | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z]*\) .*/\1/p' | sort -u)"
    _ondamere_reply $'--help\n--version'
    return
  fi
  local command=${COMP_WORDS[1]} options kind
  options=$(_ondamere_options "$program" "$command")
  # The argument of the option before the cursor.
  kind=$(awk -v o="$prev" '$1 == o { print $2 }' <<<"$options")
  if [ -n "$kind" ]; then
    _ondamere_argument "$program" "$kind"
    return
  fi
  if [[ $cur == -* ]]; then
    _ondamere_reply "$(awk '{ print $1 }' <<<"$options")"
    return
  fi
  if [ "$command" = presets ]; then
    # presets [list] | show NAME | export NAME FILE | import FILE NAME
    case "$COMP_CWORD:${COMP_WORDS[2]}" in
      2:*) _ondamere_reply "$("$program" --help 2>/dev/null | sed -n 's/^  presets \[\{0,1\}\([a-z][a-z]*\).*/\1/p')" ;;
      3:show | 3:export) _ondamere_reply "$(_ondamere_presets "$program")" ;;
      4:export | 3:import) _ondamere_files -f ;;
    esac
    return
  fi
  _ondamere_files -f
}

complete -F _ondamere ondamere
