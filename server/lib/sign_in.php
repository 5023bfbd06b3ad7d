<?php
// The sign-in gate of every request: the password check of wd.php and of the
// configuration files, made cheap for a station that asks again and again.
//
// A successful bcrypt check is remembered for a short time as a keyed hash
// (HMAC-SHA256 with the service's secret) of the user, the password and the
// account's stored hash, compared in constant time. A changed password changes
// the stored hash and a deleted account has none, so neither is ever let in by
// what was remembered. The password itself is never stored.
//
// Failures are counted per user name (known or not) and per address. After a
// few, each further attempt within a growing delay of the last failure is
// refused without a check: the reply is the same refusal and no worker sleeps,
// so the service goes on serving everyone else.
declare(strict_types=1);

namespace Quorvel\Service;

require_once __DIR__ . '/accounts.php';
require_once __DIR__ . '/auth_store.php';

final class SignInRules
{
    public function __construct(
        public int $rememberSeconds = 300,
        public int $userFailuresAllowed = 3,
        public int $addressFailuresAllowed = 30,
        public float $firstDelaySeconds = 1.0,
        public float $longestDelaySeconds = 300.0,
        public int $failureMemorySeconds = 900,
    ) {
    }

    /** @param array<string,mixed> $site */
    public static function fromSite(array $site): self
    {
        $rules = new self();
        $rules->rememberSeconds = max(0, (int) ($site['auth_remember_seconds'] ?? $rules->rememberSeconds));
        $rules->firstDelaySeconds = max(0.0, (float) ($site['failure_delay_seconds'] ?? $rules->firstDelaySeconds));
        return $rules;
    }

    // The wait after a failure, once more than $allowed have happened.
    public function delayAfter(int $failures, int $allowed): float
    {
        if ($failures < $allowed) {
            return 0.0;
        }
        return min($this->longestDelaySeconds, $this->firstDelaySeconds * 2 ** min(30, $failures - $allowed));
    }
}

final class SignInGate
{
    private ?string $secret = null;

    public function __construct(private AuthStore $store, private SignInRules $rules)
    {
    }

    // $account: the account of the user named, null when there is none.
    /** @param array<string,mixed>|null $account @return array<string,mixed>|null */
    public function signIn(?array $account, string $name, string $password, string $address): ?array
    {
        $userKey = 'fail:u:' . $this->mac('u', $name);
        $addressKey = 'fail:a:' . $this->mac('a', $address);
        if ($this->waiting($userKey, $this->rules->userFailuresAllowed) ||
            $this->waiting($addressKey, $this->rules->addressFailuresAllowed)) {
            return null;
        }
        $stored = is_string($account['password_hash'] ?? null) ? $account['password_hash'] : '';
        if ($stored !== '' && $this->remembers($name, $password, $stored)) {
            return $account;
        }
        $account = authenticate($account, $name, $password);
        if ($account === null) {
            $this->countFailure($userKey);
            $this->countFailure($addressKey);
            return null;
        }
        $this->store->delete($userKey);
        if ($this->rules->rememberSeconds > 0) {
            $this->store->set('ok:' . $this->mac('k', $name), $this->proof($name, $password, $stored),
                $this->rules->rememberSeconds);
        }
        return $account;
    }

    private function remembers(string $name, string $password, string $stored): bool
    {
        $kept = $this->store->get('ok:' . $this->mac('k', $name));
        return $kept !== null && hash_equals($kept, $this->proof($name, $password, $stored));
    }

    private function proof(string $name, string $password, string $stored): string
    {
        return $this->mac('p', $name . "\0" . $password . "\0" . $stored);
    }

    private function mac(string $purpose, string $text): string
    {
        $this->secret ??= $this->store->secret();
        return hash_hmac('sha256', $purpose . "\0" . $text, $this->secret);
    }

    private function waiting(string $key, int $allowed): bool
    {
        [$failures, $last] = $this->failures($key);
        return microtime(true) < $last + $this->rules->delayAfter($failures, $allowed);
    }

    private function countFailure(string $key): void
    {
        [$failures] = $this->failures($key);
        $this->store->set($key, ($failures + 1) . ' ' . microtime(true), $this->rules->failureMemorySeconds);
    }

    /** @return array{int,float} */
    private function failures(string $key): array
    {
        $text = $this->store->get($key);
        if ($text === null || preg_match('/^(\d+) ([\d.]+)$/D', $text, $m) !== 1) {
            return [0, 0.0];
        }
        return [(int) $m[1], (float) $m[2]];
    }
}

/** @param array<string,mixed> $site */
function sign_in_gate(string $root, array $site): SignInGate
{
    return new SignInGate(auth_store($root), SignInRules::fromSite($site));
}

// The address a request came from (the web server's REMOTE_ADDR; a load
// balancer in front sets it with nginx's realip module).
/** @param array<string,mixed> $server */
function client_address(array $server): string
{
    $address = $server['REMOTE_ADDR'] ?? '';
    return is_string($address) ? $address : '';
}
