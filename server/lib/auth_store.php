<?php
// Where the sign-in gate keeps what it remembers between requests: APCu's
// shared memory under php-fpm, else a small folder of owner-only files in the
// data root (PHP's built-in web server, where APCu is off).
//
// Entries are short texts with a time to live. Nothing here ever holds a
// password: the gate stores keyed hashes and failure counts only.
declare(strict_types=1);

namespace Quorvel\Service;

interface AuthStore
{
    public function get(string $key): ?string;

    public function set(string $key, string $value, int $seconds): void;

    public function delete(string $key): void;

    // The service's secret key: made once, the same for every worker.
    public function secret(): string;
}

final class ApcuAuthStore implements AuthStore
{
    public function __construct(private string $prefix)
    {
    }

    public static function available(): bool
    {
        return function_exists('apcu_enabled') && apcu_enabled();
    }

    public function get(string $key): ?string
    {
        $value = apcu_fetch($this->prefix . $key, $found);
        return $found && is_string($value) ? $value : null;
    }

    public function set(string $key, string $value, int $seconds): void
    {
        apcu_store($this->prefix . $key, $value, max(1, $seconds));
    }

    public function delete(string $key): void
    {
        apcu_delete($this->prefix . $key);
    }

    // Kept in memory only: a restart of php-fpm forgets every remembered
    // sign-in with it, which costs one password check per user.
    public function secret(): string
    {
        return (string) apcu_entry($this->prefix . 'secret', static fn () => random_bytes(32));
    }
}

final class FileAuthStore implements AuthStore
{
    private const PRUNE_CHANCE = 100; // one request in this many clears out expired entries

    public function __construct(private string $folder)
    {
    }

    public function get(string $key): ?string
    {
        $text = @file_get_contents($this->path($key));
        if ($text === false) {
            return null;
        }
        [$expires, $value] = array_pad(explode("\n", $text, 2), 2, '');
        return (int) $expires >= time() ? $value : null;
    }

    public function set(string $key, string $value, int $seconds): void
    {
        if (!$this->ensureFolder()) {
            return; // nothing remembered: every request checks the password
        }
        $path = $this->path($key);
        $temp = $path . '.' . getmypid() . '.tmp';
        if (@file_put_contents($temp, (time() + max(1, $seconds)) . "\n" . $value) === false ||
            !@chmod($temp, 0600) || !@rename($temp, $path)) {
            @unlink($temp);
        }
        if (random_int(1, self::PRUNE_CHANCE) === 1) {
            $this->prune();
        }
    }

    public function delete(string $key): void
    {
        @unlink($this->path($key));
    }

    // Written aside and linked into place, so that two workers starting at
    // once agree on one secret and no reader sees half of it.
    public function secret(): string
    {
        $path = $this->folder . '/secret';
        $secret = @file_get_contents($path);
        if (is_string($secret) && strlen($secret) === 64) {
            return (string) hex2bin($secret);
        }
        if (!$this->ensureFolder()) {
            throw new AccountError("cannot create {$this->folder}");
        }
        $temp = $path . '.' . getmypid() . '.tmp';
        file_put_contents($temp, bin2hex(random_bytes(32)));
        chmod($temp, 0600);
        @link($temp, $path);
        @unlink($temp);
        $secret = @file_get_contents($path);
        if (!is_string($secret) || strlen($secret) !== 64) {
            throw new AccountError("cannot read $path");
        }
        return (string) hex2bin($secret);
    }

    private function path(string $key): string
    {
        return $this->folder . '/e-' . hash('sha256', $key);
    }

    private function ensureFolder(): bool
    {
        return is_dir($this->folder) || @mkdir($this->folder, 0700, true) || is_dir($this->folder);
    }

    private function prune(): void
    {
        foreach (glob($this->folder . '/e-*') ?: [] as $entry) {
            $head = @file_get_contents($entry, false, null, 0, 20);
            if (is_string($head) && (int) $head < time()) {
                @unlink($entry);
            }
        }
    }
}

// APCu where the web server has it, else the file folder in the data root.
function auth_store(string $root): AuthStore
{
    if (ApcuAuthStore::available()) {
        return new ApcuAuthStore('quorvel:' . hash('sha256', $root) . ':');
    }
    return new FileAuthStore($root . '/.auth');
}
