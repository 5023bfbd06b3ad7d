<?php
// A user's configuration file, for that user's own credentials only. The web
// server names the user in QUORVEL_CFG_USER (nginx, server/router.php), else
// the address /cfg/NAME.cfg does.
declare(strict_types=1);

require __DIR__ . '/../lib/cfg_request.php';

$name = $_SERVER['QUORVEL_CFG_USER'] ?? '';
if ($name === '' && preg_match('#^/cfg/([^/?]+)\.cfg(\?|$)#', (string) ($_SERVER['REQUEST_URI'] ?? ''), $m) === 1) {
    $name = rawurldecode($m[1]);
}
Quorvel\Service\answer_cfg_request(Quorvel\Service\data_root(), is_string($name) ? $name : '', $_SERVER);
