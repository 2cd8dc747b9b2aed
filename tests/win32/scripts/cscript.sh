# Running scripts with the platform's cscript under Wine; sourced by the
# suite runners and by scripts/tour. WINEPREFIX, WINEDEBUG and CORVANE_WINE
# (the loader, whose bitness picks the cscript: wine runs the 32-bit one,
# wine64 the 64-bit one) come from the caller's environment.

# The Windows form of an absolute Linux path: Wine maps / as Z:\.
windows_path() {
  local path=${1//\//\\}
  printf 'Z:%s' "$path"
}

# Runs a .vbs or .js file (the engine follows the extension: Wine's cscript
# refuses //E:) with the given arguments; prints its output with Unix line
# ends and returns cscript's exit status.
run_cscript() {
  local script=$1
  shift
  local status=0
  local output
  output=$("${CORVANE_WINE:-wine}" cscript.exe //nologo "$(windows_path "$script")" "$@" 2>&1) ||
    status=$?
  printf '%s\n' "${output//$'\r'/}"
  return "$status"
}

# Runs a .vbs or .js file with wscript, the windowed host, of the same
# bitness; prints what the host itself prints (a suite writes its own lines
# to a file) and returns its exit status.
run_wscript() {
  local script=$1
  shift
  local status=0
  local output
  output=$("${CORVANE_WINE:-wine}" wscript.exe "$(windows_path "$script")" "$@" 2>&1) ||
    status=$?
  [[ -z $output ]] || printf '%s\n' "${output//$'\r'/}"
  return "$status"
}

# Fails unless the cscript that run_cscript starts is of the architecture
# CORVANE_HOST_ARCHITECTURE names (x86 or AMD64).
check_host_architecture() {
  local here
  here=$(dirname "${BASH_SOURCE[0]}")
  local actual
  actual=$(run_cscript "$here/architecture.js")
  if [[ $actual != "$CORVANE_HOST_ARCHITECTURE" ]]; then
    echo "the script host is $actual, not $CORVANE_HOST_ARCHITECTURE" >&2
    return 1
  fi
  echo "script host: $actual"
}

# A fresh working directory with copies of the given fixture folders, removed
# when the calling shell exits; its path is left in $work.
make_work_dir() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-scripts.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  local folder
  for folder in "$@"; do
    cp -r "$folder"/. "$work"/
  done
}

# Makes the folder $1 a fresh copy of the build's prefix as wineboot made it
# (CORVANE_WINEPREFIX_TEMPLATE) and exports it as WINEPREFIX.
fresh_prefix() {
  WINEPREFIX=$1 wineserver -k 2>/dev/null || true
  rm -rf "$1"
  cp -a "$CORVANE_WINEPREFIX_TEMPLATE" "$1"
  export WINEPREFIX=$1
}
