# What the module registers, as each bitness's reg.exe sees it; sourced by
# the registration and package checks. CORVANE_WINE32 and CORVANE_WINE64 are
# Wine's two loaders; WINEPREFIX is a 64-bit prefix.

# The keys the module writes below a root's Software\Classes (its GUIDs
# never change).
readonly OUR_KEYS=(
  'CLSID\{F844A613-ED95-48AF-A52A-A4B1C76B2318}'
  'Corvane.clsHelper'
  'TypeLib\{93E8480C-F63F-4E3A-83BF-6B4724BF507E}'
  'Interface\{2A441B0F-299C-4ED1-A08D-FACFF19235F6}'
  'Interface\{36859E07-68CC-410A-BE0E-AE82A6ADA66E}'
  'Interface\{45932D81-1B84-44CC-9634-A64B67968057}'
  'Interface\{28F4C317-8AFD-465E-A666-FC2E04E0847A}'
  'Interface\{A6708590-2CC8-46AF-B9C2-3D9F21DCAC82}'
  'Interface\{EAFAF1E6-269F-46E8-8984-87181124B04E}'
)

# Prints every key and value of ours below ROOT\Software\Classes (ROOT: HKLM
# or HKCU) as the reg.exe of one bitness (32 or 64) sees them: a line per
# key, relative to Software\Classes, and an indented `name = value` per value.
# Prints nothing when none is there (reg.exe says so on its standard output).
our_keys() {
  local root=$1 bits=$2 loader key queries=()
  loader=CORVANE_WINE$bits
  # One cmd for all the queries: each start of Wine's loader takes a while.
  for key in "${OUR_KEYS[@]}"; do
    queries+=("reg query $root\\Software\\Classes\\$key /s")
  done
  local IFS='&'
  "${!loader}" cmd.exe /c "${queries[*]}" 2>/dev/null |
    tr -d '\r' |
    sed -E -e '/^$/d' -e '/^reg: /d' \
      -e 's/^HKEY_(LOCAL_MACHINE|CURRENT_USER)\\Software\\Classes\\//I' \
      -e 's/^ +([^ ].*[^ ]|\(Default\)) +REG_SZ +(.*)$/  \1 = \2/' \
      -e 's/^ +([^ ].*[^ ]|\(Default\)) +REG_SZ$/  \1 = /' || true
}

# Both views' listings, each under a header line.
our_keys_in_both_views() {
  local root=$1 bits
  for bits in 32 64; do
    echo "== $root, $bits-bit view"
    our_keys "$root" "$bits"
  done
}
