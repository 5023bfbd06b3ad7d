<?php
// What the production FTP server (vsftpd with PAM's pam_pwdfile, see
// server/deploy/vsftpd) needs of an account: a line "NAME:HASH" in
// DATA/ftp/passwd, and in the user's folder the links that make the client's
// remote names land there.
//
// The client names remote files by the web folder and user folder
// ("/wd/ann/site1.dat") or the web folder alone ("/wd/site1.dat"). vsftpd
// shuts the user in the user's folder, so the folder holds "wd" and "ann" as
// links to itself: "/wd/ann/site1.dat" is then the folder's own "site1.dat".
declare(strict_types=1);

namespace Quorvel\Service;

require_once __DIR__ . '/accounts.php';

function ftp_passwd_file(string $root): string
{
    return $root . '/ftp/passwd';
}

// Adds or replaces the account's line; the password is kept as a SHA-512
// crypt hash, which PAM checks at every log-in.
function write_ftp_account(string $root, string $name, string $password): void
{
    $file = ftp_passwd_file($root);
    if (!is_dir(dirname($file)) && !@mkdir(dirname($file), 0700, true)) {
        throw new AccountError('cannot create ' . dirname($file));
    }
    $lines = is_file($file) ? file($file, FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES) : [];
    $lines = array_values(array_filter($lines ?: [], static fn ($l) => !str_starts_with($l, $name . ':')));
    $lines[] = $name . ':' . crypt($password, '$6$' . bin2hex(random_bytes(8)) . '$');
    write_file_atomically($file, implode("\n", $lines) . "\n", 0600);
}

// "wd" (each part of the web folder) and NAME inside the user's folder, each
// leading back to the folder itself.
function write_ftp_links(string $root, string $name, string $webFolder): void
{
    $folder = user_folder($root, $name);
    $parts = array_values(array_filter(explode('/', str_replace('\\', '/', $webFolder)), 'strlen'));
    $path = $folder;
    foreach ($parts as $depth => $part) {
        if (!is_valid_folder_name($part)) {
            return;
        }
        $path .= '/' . $part;
        if ($depth === count($parts) - 1) {
            make_link($depth === 0 ? '.' : rtrim(str_repeat('../', $depth), '/'), $path);
        } elseif (!is_dir($path) && !@mkdir($path, 0755)) {
            throw new AccountError("cannot create $path");
        }
    }
    make_link('.', $folder . '/' . $name);
}

function make_link(string $target, string $path): void
{
    if (is_link($path) || file_exists($path)) {
        return; // the user's own file or folder of that name stays
    }
    if (!@symlink($target, $path)) {
        throw new AccountError("cannot create the link $path");
    }
}
