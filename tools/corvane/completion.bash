# Bash completion for corvane: the commands, their options, file names for
# FILE, and the section and key names that FILE holds, as corvane itself
# lists them. Installed as share/bash-completion/completions/corvane.

# Adds the lines of $1 that start with $2, a word as the shell reads it;
# an empty line is no name.
_corvane_offer() {
  local name
  while IFS= read -r name; do
    [[ -n $name && $name == "$2"* ]] && COMPREPLY+=("$name")
  done <<<"$1"
}

# Sets the variable named $2 to the word $1 as the shell reads it: its
# quotes removed and its backslashes resolved, never expanded. A quote left
# open, as in a word still being typed, runs to the end.
_corvane_unquote() {
  local _word=$1 _text="" _quote="" _c _i
  for ((_i = 0; _i < ${#_word}; _i++)); do
    _c=${_word:_i:1}
    if [[ $_quote == "'" ]]; then
      if [[ $_c == "'" ]]; then _quote=""; else _text+=$_c; fi
    elif [[ $_quote == '"' ]]; then
      if [[ $_c == '"' ]]; then
        _quote=""
      elif [[ $_c == \\ && ${_word:_i+1:1} == [\"\$\`\\] ]]; then
        _text+=${_word:_i+1:1}
        ((_i++))
      else
        _text+=$_c
      fi
    elif [[ $_c == [\"\'] ]]; then
      _quote=$_c
    elif [[ $_c == \\ ]]; then
      _text+=${_word:_i+1:1}
      ((_i++))
    else
      _text+=$_c
    fi
  done
  printf -v "$2" '%s' "$_text"
}

_corvane() {
  local cur prev=${COMP_WORDS[COMP_CWORD - 1]}
  local program=${COMP_WORDS[0]} command="" i word
  local -a args=() dialect=()
  COMPREPLY=()
  _corvane_unquote "${COMP_WORDS[COMP_CWORD]}" cur
  # "--format=j" comes as three words: the option, "=", and what is typed.
  [[ $prev == = ]] && prev=${COMP_WORDS[COMP_CWORD - 2]}
  # The command and the positional arguments before the word completed.
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      --dialect)
        ((i++))
        [[ ${COMP_WORDS[i]} == = ]] && ((i++))
        # The names are listed as the file is read.
        dialect=(--dialect "${COMP_WORDS[i]}")
        ;;
      --default | --format | --output | --value)
        ((i++))
        [[ ${COMP_WORDS[i]} == = ]] && ((i++))
        ;;
      - | [^-]*) if [[ -z $command ]]; then command=$word; else args+=("$word"); fi ;;
    esac
  done
  case $prev in
    --dialect) _corvane_offer $'profile\npython\nphp\nmysql\nansible' "$cur"; return ;;
    --format) _corvane_offer $'ini\njson\njson-all' "$cur"; return ;;
    --output) _corvane_offer - "$cur"; return ;;
    --default | --value) return ;;
  esac
  if [[ -z $command ]]; then
    _corvane_offer $'get\nset\ndel\nsections\nkeys\ndump\n--dialect\n--help\n--version' "$cur"
    return
  fi
  if [[ $cur == -* ]]; then
    local options=--help
    case $command in
      get) options+=$'\n--default\n--all' ;;
      set) options+=$'\n--output\n--flag\n--add\n--uncomment' ;;
      del) options+=$'\n--output\n--value' ;;
      dump) options+=$'\n--format' ;;
    esac
    _corvane_offer "$options" "$cur"
    return
  fi
  # File, section and key names alike are quoted by readline as it quotes
  # file names, keeping to the quote the word was begun with.
  compopt -o filenames 2>/dev/null
  if ((${#args[@]} == 0)); then
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    return
  fi
  # Names come from the file; standard input (-) is never read here. A
  # leading ~ (unquoted: a quoted one has gone with its quotes) is $HOME.
  local file section
  _corvane_unquote "${args[0]}" file
  [[ ${args[0]} == \~ || ${args[0]} == \~/* ]] && file=$HOME${file:1}
  _corvane_unquote "${args[1]-}" section
  [[ $file == - || ! -f $file ]] && return
  case $command:${#args[@]} in
    get:1 | set:1 | del:1 | keys:1)
      _corvane_offer "$("$program" "${dialect[@]}" sections "$file" 2>/dev/null </dev/null)" "$cur" ;;
    get:2 | set:2 | del:2)
      _corvane_offer "$("$program" "${dialect[@]}" keys "$file" "$section" 2>/dev/null </dev/null)" \
        "$cur" ;;
  esac
}

complete -F _corvane corvane
