<?php
// PHP's reading of FILE, in the canonical form:  php php_reading.php FILE
//
// parse_ini_string with sections in PHP's own mode, INI_SCANNER_NORMAL, as
// PHP reads php.ini: quoted strings read, joined and unescaped. That mode
// also evaluates an unquoted value (On to "1", E_ALL & ~E_NOTICE to a
// number, ${HOME} to the environment), which depends on the running PHP,
// not on the file: such a value is taken as INI_SCANNER_RAW gives its text.
//
// The keys before the first header are read as the section "": PHP puts them
// beside the sections, where a key array (a[] = v) could not be told from a
// section, so the file is read once more after a header of a name no file
// holds, which then gathers them. A key array a[] = v gives the key "a[]"
// its values in order, a[x] = v the key "a[x]". A file PHP refuses prints
// {"error": MESSAGE} and exits 1.

const TOP = "\x01corvane top\x01";

function keys(array $entries): array
{
    $keys = [];
    foreach ($entries as $name => $value) {
        if (!is_array($value)) {
            $keys[] = ["name" => (string) $name, "values" => [$value]];
        } elseif (array_is_list($value)) {
            $keys[] = ["name" => $name . "[]", "values" => $value];
        } else {
            foreach ($value as $index => $item) {
                $keys[] = ["name" => $name . "[" . $index . "]", "values" => [$item]];
            }
        }
    }
    return $keys;
}

// The normal scan's value, or the raw scan's text where the normal one
// evaluated an unquoted value.
function unevaluated(mixed $normal, mixed $raw): mixed
{
    if (is_array($normal)) {
        $kept = [];
        foreach ($normal as $name => $value) {
            $kept[$name] = unevaluated($value, $raw[$name] ?? $value);
        }
        return $kept;
    }
    $quoted = is_string($raw) && strpbrk($raw, "\"'") !== false;
    return $quoted ? $normal : $raw;
}

function reading(string $path): ?array
{
    $text = file_get_contents($path);
    if ($text === false) {
        return null;
    }
    // A byte order mark, which PHP skips, stays first.
    $bom = str_starts_with($text, "\xEF\xBB\xBF") ? "\xEF\xBB\xBF" : "";
    $headed = $bom . "[" . TOP . "]\n" . substr($text, strlen($bom));
    $normal = parse_ini_string($headed, true, INI_SCANNER_NORMAL);
    $raw = parse_ini_string($headed, true, INI_SCANNER_RAW);
    if ($normal === false || $raw === false) {
        return null;
    }
    $parsed = unevaluated($normal, $raw);
    $sections = [];
    foreach ($parsed as $name => $entries) {
        if ($name === TOP) {
            if ($entries) {
                $sections[] = ["name" => "", "keys" => keys($entries)];
            }
        } else {
            $sections[] = ["name" => (string) $name, "keys" => keys($entries)];
        }
    }
    return ["sections" => $sections];
}

$message = "";
set_error_handler(function (int $level, string $text) use (&$message) {
    // Its lines counted without the added header.
    $message = preg_replace_callback(
        "/ on line (\\d+)/", fn($line) => " on line " . ($line[1] - 1), $text);
    return true;
});
$result = reading($argv[1]);
$status = 0;
if ($result === null) {
    $result = ["error" => $message];
    $status = 1;
}
echo json_encode($result, JSON_UNESCAPED_UNICODE | JSON_UNESCAPED_SLASHES | JSON_INVALID_UTF8_SUBSTITUTE), "\n";
exit($status);
