<?php
// Accounts and the data root of the reference service.
//
// Data root layout (never inside a web server's document root):
//   site.json          addresses written into configuration files
//   users.json         accounts: password hashes, folders, FTP secret
//   cfg/NAME.cfg       the configuration file of user NAME (served over HTTP)
//   users/NAME/        the user's folder: files.txt, data files, season folder
declare(strict_types=1);

namespace Quorvel\Service;

const SITE_DEFAULTS = [
    'http_server' => '127.0.0.1:8080',
    'ftp_server' => '127.0.0.1:2121',
    'web_folder' => '/wd',
    // Serve configuration files without credentials, as services before
    // owner-only files did. They carry the FTP password: see server/README.md.
    'open_cfg_files' => false,
    // How long a successful password check is remembered, in seconds (0: never).
    'auth_remember_seconds' => 300,
    // The first wait after repeated failed sign-ins; it doubles with each one more.
    'failure_delay_seconds' => 1.0,
];
// Names that the web paths of the service use themselves.
const RESERVED_NAMES = ['cfg', 'wd', 'users'];

final class AccountError extends \RuntimeException
{
}

// The data root: QUORVEL_DATA from the web server or the environment, else
// server/data beside this library.
function data_root(): string
{
    $given = $_SERVER['QUORVEL_DATA'] ?? getenv('QUORVEL_DATA');
    return is_string($given) && $given !== '' ? rtrim($given, '/') : dirname(__DIR__) . '/data';
}

function users_file(string $root): string
{
    return $root . '/users.json';
}

function user_folder(string $root, string $name): string
{
    return $root . '/users/' . $name;
}

function cfg_file(string $root, string $name): string
{
    return $root . '/cfg/' . $name . '.cfg';
}

// A user name is also a folder name and a piece of a web address.
function is_valid_user_name(string $name): bool
{
    return preg_match('/^[A-Za-z0-9][A-Za-z0-9._-]{0,63}$/D', $name) === 1 &&
        !in_array(strtolower($name), RESERVED_NAMES, true);
}

function is_valid_folder_name(string $name): bool
{
    return preg_match('/^[A-Za-z0-9][A-Za-z0-9._ -]{0,63}$/D', $name) === 1;
}

/** @return array<string,mixed> */
function read_json(string $path): array
{
    if (!is_file($path)) {
        return [];
    }
    $text = file_get_contents($path);
    $data = $text === false ? null : json_decode($text, true);
    if (!is_array($data)) {
        throw new AccountError("$path is not a readable JSON object");
    }
    return $data;
}

// Written beside the old file and renamed over it, so a reader never sees half a file.
/** @param array<string,mixed> $data */
function write_json(string $path, array $data): void
{
    $text = json_encode($data, JSON_PRETTY_PRINT | JSON_UNESCAPED_SLASHES | JSON_UNESCAPED_UNICODE) . "\n";
    write_file_atomically($path, $text, 0600);
}

function write_file_atomically(string $path, string $text, int $mode): void
{
    $temp = $path . '.' . getmypid() . '.tmp';
    if (file_put_contents($temp, $text) === false || !chmod($temp, $mode) || !rename($temp, $path)) {
        @unlink($temp);
        throw new AccountError("cannot write $path");
    }
}

// The version of a file for the APCu caches below, or null where APCu is off
// (the tools, PHP's built-in web server) or the file is missing. The tools
// replace the files by renaming, which changes the inode.
function cache_version(string $path): ?string
{
    if (!function_exists('apcu_enabled') || !apcu_enabled()) {
        return null;
    }
    $stat = @stat($path);
    return $stat === false ? null : $path . ':' . $stat['ino'] . ':' . $stat['mtime'] . ':' . $stat['ctime'] . ':' . $stat['size'];
}

// The accounts; under php-fpm decoded once per version of the file and kept in APCu.
/** @return array<string,array<string,mixed>> */
function load_users(string $root): array
{
    $path = users_file($root);
    $version = cache_version($path);
    if ($version === null) {
        return read_json($path);
    }
    $users = apcu_fetch('quorvel:users:' . $version, $found);
    if (!$found || !is_array($users)) {
        $users = read_json($path);
        apcu_store('quorvel:users:' . $version, $users, 3600);
    }
    return $users;
}

// One user's account, or null for an unknown user. Under php-fpm every account
// is kept in APCu on its own, so that a request copies one account out of the
// shared memory rather than all of them: a service of thousands of users costs
// each request the same as one of ten. The first worker to meet a new version
// of the file stores them all, then marks the version complete: from then on
// an unknown user is known to be unknown without reading the file, and costs
// what a known one does. (APCu drops entries that have not expired only by
// clearing the whole cache, the mark with them.)
/** @return array<string,mixed>|null */
function load_account(string $root, string $name): ?array
{
    $path = users_file($root);
    $version = cache_version($path);
    if ($version === null) {
        $account = read_json($path)[$name] ?? null;
        return is_array($account) ? $account : null;
    }
    $prefix = 'quorvel:account:' . $version . ':';
    $account = apcu_fetch($prefix . $name, $found);
    if ($found || apcu_exists('quorvel:accounts:' . $version)) {
        return is_array($account) ? $account : null;
    }
    $users = read_json($path);
    $entries = [];
    foreach ($users as $user => $value) {
        if (is_array($value)) {
            $entries[$prefix . $user] = $value;
        }
    }
    // The mark goes only after every account, and ends before them.
    if (apcu_store($entries, null, 3600) === []) {
        apcu_store('quorvel:accounts:' . $version, true, 3000);
    }
    $account = $users[$name] ?? null;
    return is_array($account) ? $account : null;
}

// Every setting of site.json in the type of its default; under php-fpm kept in
// APCu per version of the file.
/** @return array<string,mixed> */
function load_site(string $root): array
{
    $path = $root . '/site.json';
    $version = cache_version($path);
    if ($version !== null) {
        $site = apcu_fetch('quorvel:site:' . $version, $found);
        if ($found && is_array($site)) {
            return $site;
        }
    }
    $site = array_intersect_key(read_json($path), SITE_DEFAULTS) + SITE_DEFAULTS;
    foreach (SITE_DEFAULTS as $key => $default) {
        $value = is_scalar($site[$key]) ? $site[$key] : $default;
        settype($value, gettype($default));
        $site[$key] = $value;
    }
    if ($version !== null) {
        apcu_store('quorvel:site:' . $version, $site, 3600);
    }
    return $site;
}

/** @param array<string,mixed> $site */
function save_site(string $root, array $site): void
{
    write_json($root . '/site.json', array_intersect_key($site + SITE_DEFAULTS, SITE_DEFAULTS));
}

// The account (of the user named, null when unknown) when the password
// matches, else null. An unknown user costs the same time as a wrong password.
/** @param array<string,mixed>|null $account @return array<string,mixed>|null */
function authenticate(?array $account, string $name, string $password): ?array
{
    static $dummy = '$2y$10$/U2IjLFrIuZASOnceo3mhOdhf1pkhsf/SmgCaQpJPfJ/gebXc0mvu';
    $hash = is_string($account['password_hash'] ?? null) ? $account['password_hash'] : $dummy;
    $matches = password_verify($password, $hash);
    return $matches && $account !== null && $name !== '' ? $account : null;
}

// The PBKDF2 form shared with the FTP server: "pbkdf2-sha256$ROUNDS$SALT$HASH".
function ftp_password_hash(string $password): string
{
    $rounds = 60000;
    $salt = bin2hex(random_bytes(16));
    return 'pbkdf2-sha256$' . $rounds . '$' . $salt . '$' . hash_pbkdf2('sha256', $password, $salt, $rounds);
}

// The five lines a client reads at log-in: FTP server, FTP user, FTP password
// (enciphered), HTTP server, web folder.
/** @param array<string,mixed> $site @param array<string,mixed> $account */
function cfg_text(array $site, string $name, array $account): string
{
    return implode("\r\n", [$site['ftp_server'], $name, (string) $account['ftp_password_cipher'],
        $site['http_server'], $site['web_folder']]) . "\r\n";
}

/** @param array<string,mixed> $site */
function write_cfg_files(string $root, array $site): void
{
    @mkdir($root . '/cfg', 0755, true);
    foreach (load_users($root) as $name => $account) {
        write_file_atomically(cfg_file($root, (string) $name), cfg_text($site, (string) $name, $account), 0600);
    }
}

// The user's folders as GETUSERFOLDERS gives them. The user folder starts with
// "/" because the client puts it straight after the HTTP server's host:port to
// build the file list's address.
/** @param array<string,mixed> $account @return array{string,string,string,string,string} */
function user_details(string $name, array $account): array
{
    $folder = '/' . $name;
    $season = (string) ($account['season'] ?? '');
    return [$folder, $season, $season === '' ? $folder : $folder . '/' . $season,
        (string) ($account['data_folder'] ?? ''), (string) ($account['display_name'] ?? $name)];
}
