# Bash completion for corvane: the commands, their options, file names for
# FILE, and the section and key names that FILE holds, as corvane itself
# lists them. Installed as share/bash-completion/completions/corvane.

# Adds the lines of $1 that start with the word being completed, quoted for
# the shell.
_corvane_offer() {
  local name
  while IFS= read -r name; do
    [[ $name == "$2"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
  done <<<"$1"
}

_corvane() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local program=${COMP_WORDS[0]} command="" i word
  local -a args=()
  COMPREPLY=()
  # "--format=j" comes as three words: the option, "=", and what is typed.
  [[ $prev == = ]] && prev=${COMP_WORDS[COMP_CWORD - 2]}
  # The command and the positional arguments before the word completed.
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      --default | --format | --output)
        ((i++))
        [[ ${COMP_WORDS[i]} == = ]] && ((i++))
        ;;
      - | [^-]*) if [[ -z $command ]]; then command=$word; else args+=("$word"); fi ;;
    esac
  done
  if [[ -z $command ]]; then
    _corvane_offer $'get\nset\ndel\nsections\nkeys\ndump\n--help\n--version' "$cur"
    return
  fi
  case $prev in
    --format) _corvane_offer $'ini\njson' "$cur"; return ;;
    --output) _corvane_offer - "$cur"; return ;;
    --default) return ;;
  esac
  if [[ $cur == -* ]]; then
    local options=--help
    case $command in
      get) options+=$'\n--default' ;;
      set | del) options+=$'\n--output' ;;
      dump) options+=$'\n--format' ;;
    esac
    _corvane_offer "$options" "$cur"
    return
  fi
  if ((${#args[@]} == 0)); then
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    return
  fi
  # Names come from the file; standard input (-) is never read here.
  local file=${args[0]/#\~/$HOME}
  [[ $file == - || ! -f $file ]] && return
  case $command:${#args[@]} in
    get:1 | set:1 | del:1 | keys:1)
      _corvane_offer "$("$program" sections "$file" 2>/dev/null </dev/null)" "$cur" ;;
    get:2 | set:2 | del:2)
      _corvane_offer "$("$program" keys "$file" "${args[1]}" 2>/dev/null </dev/null)" "$cur" ;;
  esac
}

complete -F _corvane corvane
