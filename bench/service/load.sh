#!/usr/bin/env bash
# bench/service/load.sh BUILD_DIR
# The deployment of server/deploy (nginx site, php-fpm pool with APCu) started
# from its own files on loopback by server/deploy/run-local with a certificate
# made for the run; 50 accounts at the production password cost (bcrypt 10)
# with 100 data files each. 50 clients at once each run their list of 100 "nothing new" records
# (GETLASTDATE, then GETDATA after that date); the anchor is the same nginx
# answering the same bytes from static files. Needs root: like the deployment
# it serves as www-data. Everything lives in a temporary folder removed at exit.
set -euo pipefail
build=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
py=/usr/bin/python3
clients=${LOAD_CLIENTS:-50}
files=${LOAD_FILES:-100}
last="2024-11-01 00:02:00"
if [[ $(id -u) -ne 0 ]] || ! id www-data >/dev/null 2>&1; then
  echo "service load: needs root and the user www-data (the deployment serves as www-data)"
  exit 0
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-load-bench.XXXXXX")
run_pid=
cleanup() {
  if [[ -n $run_pid ]]; then kill "$run_pid" 2>/dev/null || true; wait "$run_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/www/static" "$tmp/certs"
data="$tmp/data"

for ((c = 1; c <= clients; c++)); do
  user=$(printf 'st%02d' "$c")
  "$root/server/add-user" "$user" "pw-$user" --data "$data" --season '' \
    --quorvel "$build/src/quorvel" >/dev/null
done
"$py" - "$data" "$tmp/www/static" "$clients" "$files" "$last" <<'PY'
import os, sys
data, static, clients, files, last = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
records = "2024-11-01 00:00:00,1\r\n2024-11-01 00:01:00,2\r\n" + last + ",3\r\n"
for c in range(1, clients + 1):
    user = f"st{c:02d}"
    os.makedirs(f"{static}/{user}", exist_ok=True)
    for f in range(files):
        with open(f"{data}/users/{user}/f{f:03d}.dat", "w", newline="") as out:
            out.write(records)
        with open(f"{static}/{user}/f{f:03d}.txt", "w", newline="") as out:
            out.write(f"OK {last}\r\n")
with open(f"{static}/nothing.txt", "w", newline="") as out:
    out.write("OK\r\n")
PY
"$py" "$root/tests/security/make_certs.py" "$tmp/certs" >/dev/null
chmod 711 "$tmp"
chmod -R go+rX "$tmp/www"
"$root/server/deploy/run-local" "$data" --cert "$tmp/certs/good.pem" --key "$tmp/certs/good.key" \
  --static "$tmp/www" >"$tmp/run.out" 2>&1 &
run_pid=$!
for _ in $(seq 600); do grep -q 'Ctrl+C stops' "$tmp/run.out" 2>/dev/null && break; sleep 0.1; done
base=$(sed -n 's|^HTTPS: \(https://localhost:[0-9]*\)/|\1|p' "$tmp/run.out")
[[ -n $base ]] || { echo "service load: the deployment did not start" >&2; cat "$tmp/run.out" >&2; exit 1; }

# Each station's first request pays the full password check (bcrypt 10); the
# figures are the steady state after it, when the check is remembered.
cold_start=$(date +%s.%N)
for ((c = 1; c <= clients; c++)); do
  user=$(printf 'st%02d' "$c")
  answer=$(curl -s --cacert "$tmp/certs/ca.pem" "$base/wd/wd.php?cmd=GETUSERFOLDERS&user=$user&pwd=pw-$user")
  [[ $answer == *OK* ]] || { echo "service load: $user cannot sign in: $answer" >&2; exit 1; }
done
cold_ms=$("$py" -c "import time; print(f'{(time.time() - $cold_start) * 1000 / $clients:.1f}')")

LOAD_BASE="$base" LOAD_CA="$tmp/certs/ca.pem" LOAD_CLIENTS=$clients LOAD_FILES=$files LOAD_LAST="$last" \
  "$build/bench/service/service_load_bench" --benchmark_format=json \
  --benchmark_out="$tmp/load.json" --benchmark_out_format=json >/dev/null
"$py" - "$tmp/load.json" "$cold_ms" "$clients" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
n = sys.argv[3]
ours, anchor = runs["BM_ServiceLoad"], runs["BM_StaticLoad"]
print(f"service_first_sign_in_per_station: {sys.argv[2]} ms")
for name, run in (("service_load", ours), ("static_load", anchor)):
    print(f"{name}_{n}_clients_requests: {run['requests']:.0f}")
    print(f"{name}_{n}_clients_errors: {run['errors']:.0f}")
    print(f"{name}_{n}_clients_req_per_s: {run['req_per_s']:.0f} req/s")
    print(f"{name}_{n}_clients_p50: {run['p50_ms']:.2f} ms")
    print(f"{name}_{n}_clients_p99: {run['p99_ms']:.2f} ms")
print(f"service_load_{n}_clients_p50_vs_static: {ours['p50_ms'] / anchor['p50_ms']:.2f} x")
print(f"service_load_{n}_clients_p99_vs_static: {ours['p99_ms'] / anchor['p99_ms']:.2f} x")
print(f"service_load_{n}_clients_throughput_static_vs_ours: {anchor['req_per_s'] / ours['req_per_s']:.2f} x")
PY
