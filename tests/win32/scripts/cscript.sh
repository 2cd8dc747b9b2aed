# Running scripts with the platform's 32-bit cscript under Wine; sourced by
# the suite runners and by scripts/tour. WINEPREFIX and WINEDEBUG come from
# the caller's environment.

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
  output=$(wine cscript.exe //nologo "$(windows_path "$script")" "$@" 2>&1) || status=$?
  printf '%s\n' "${output//$'\r'/}"
  return "$status"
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
