<?php
// A user's configuration file, served only to that user's own credentials
// (HTTP Basic): it carries the FTP password, enciphered under a key that every
// client holds. Anything short of the owner's user name and password gets the
// same 401 and nothing else: an unknown user, a wrong password, another
// user's file, a missing or malformed Authorization header.
declare(strict_types=1);

namespace Quorvel\Service;

require_once __DIR__ . '/sign_in.php';

// Longer than any user name and password a client sends; a longer header is
// refused before it is decoded.
const MAX_AUTHORIZATION_LENGTH = 1024;

/** @param array<string,mixed> $server */
function answer_cfg_request(string $root, string $name, array $server): void
{
    header_remove('X-Powered-By');
    header('Cache-Control: no-store');
    header('X-Content-Type-Options: nosniff');
    try {
        $site = load_site($root);
        $allowed = $site['open_cfg_files'] || is_owner($root, $site, $name, $server);
    } catch (AccountError) {
        plain_reply(500, "the service has no readable settings\n");
        return;
    }
    if (!$allowed) {
        header('WWW-Authenticate: Basic realm="Quorvel", charset="UTF-8"');
        plain_reply(401, "authorization required\n");
        return;
    }
    $text = is_valid_user_name($name) ? @file_get_contents(cfg_file($root, $name)) : false;
    if ($text === false) {
        plain_reply(404, "not found\n");
        return;
    }
    header('Content-Length: ' . strlen($text));
    plain_reply(200, ($server['REQUEST_METHOD'] ?? 'GET') === 'HEAD' ? '' : $text);
}

function plain_reply(int $status, string $body): void
{
    http_response_code($status);
    header('Content-Type: text/plain');
    echo $body;
}

/** @param array<string,mixed> $site @param array<string,mixed> $server */
function is_owner(string $root, array $site, string $name, array $server): bool
{
    $credentials = basic_credentials($server);
    if ($credentials === null) {
        return false;
    }
    [$user, $password] = $credentials;
    $account = sign_in_gate($root, $site)->signIn(load_account($root, $user), $user, $password, client_address($server));
    return $account !== null && hash_equals($name, $user);
}

// The user name and password of an "Authorization: Basic ..." header, else null.
/** @param array<string,mixed> $server @return array{string,string}|null */
function basic_credentials(array $server): ?array
{
    $header = $server['HTTP_AUTHORIZATION'] ?? $server['REDIRECT_HTTP_AUTHORIZATION'] ?? null;
    if ($header === null && is_string($server['PHP_AUTH_USER'] ?? null)) {
        // Apache's mod_php keeps the header to itself and hands over the pair.
        $header = 'Basic ' . base64_encode($server['PHP_AUTH_USER'] . ':' . (string) ($server['PHP_AUTH_PW'] ?? ''));
    }
    if (!is_string($header) || strlen($header) > MAX_AUTHORIZATION_LENGTH ||
        preg_match('/^Basic +([A-Za-z0-9+\/]+={0,2}) *$/Di', $header, $m) !== 1) {
        return null;
    }
    $pair = base64_decode($m[1], true);
    if ($pair === false || !str_contains($pair, ':')) {
        return null;
    }
    return explode(':', $pair, 2);
}
