<?php
// PHP's reading of FILE, in the canonical form:  php php_reading.php FILE
//
// parse_ini_string with sections, in INI_SCANNER_RAW: the scanner PHP reads
// php.ini with, in the mode that gives each value's text. Its normal mode,
// PHP's own, goes on to evaluate the text (On to "1", E_ALL & ~E_NOTICE to
// a number, ${HOME} to the environment), which depends on the running PHP,
// not on the file.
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

function reading(string $path): ?array
{
    $text = file_get_contents($path);
    if ($text === false) {
        return null;
    }
    // A byte order mark, which PHP skips, stays first.
    $bom = str_starts_with($text, "\xEF\xBB\xBF") ? "\xEF\xBB\xBF" : "";
    $parsed = parse_ini_string(
        $bom . "[" . TOP . "]\n" . substr($text, strlen($bom)), true, INI_SCANNER_RAW);
    if ($parsed === false) {
        return null;
    }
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
