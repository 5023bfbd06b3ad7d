#!/usr/bin/env bash
# bench/status/run.sh BUILD_DIR
# The status of 100 data files of 1 GB each (sparse files whose last 100 KB or
# so hold the records; the nine layouts in turn) with warm caches, against
# `tail -n 200` over the same files in one process, in the same run; the peak
# memory of that status; appending a run to a history of 1,000 runs and
# reading those 1,000 runs. Every file lives in a temporary folder removed at
# exit.
set -euo pipefail
build=$1
py=/usr/bin/python3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-status-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

"$py" - "$tmp" <<'PY'
import datetime, os, sys
folder = sys.argv[1]
size = 1 << 30
records = 2000
start = datetime.datetime(2026, 11, 1)
step = datetime.timedelta(minutes=10)

def line(layout, t, i):
    v = f"{i % 100}.5,{i % 7}"
    if layout == 0: return f"sample {i},{v}"
    if layout == 1: return f"{t:%Y-%m-%d %H:%M:%S},{v}"
    if layout == 2: return f"{t:%d/%m/%Y},{t:%H:%M},{v}"
    if layout == 3: return f"{t.year},{t.month},{t.day},{t.hour},{t.minute},{v}"
    if layout == 4: return f"101,{t.year},{t.timetuple().tm_yday},{t.hour * 100 + t.minute},{v}"
    if layout == 5: return f"{t:%Y%m%d},{t:%H%M},{v}"
    if layout == 6: return f"{t:%Y-%m-%d %H:%M},{v}"
    if layout == 7:
        d = t - datetime.datetime(2000, 1, 1)
        return f"1,{d.days},{d.seconds // 60},{v}"
    return f"{t:%Y-%m-%d %H:%M:%S},{v}"

with open(os.path.join(folder, "list"), "w") as listing:
    for n in range(100):
        layout = n % 9
        tail = "".join(line(layout, start + i * step, i) + "\r\n" for i in range(records)).encode()
        path = os.path.join(folder, f"station{n:03}.dat")
        with open(path, "wb") as f:
            f.seek(size - len(tail))
            f.write(tail)
        listing.write(f"{path}\t{layout}\n")
PY

STATUS_BENCH_LIST="$tmp/list" "$build/bench/status/status_bench" --benchmark_format=json \
  --benchmark_out="$tmp/status.json" --benchmark_out_format=json >/dev/null

field() { # benchmark-name field
  "$py" -c 'import json,sys
d=json.load(open(sys.argv[1]))
b=[x for x in d["benchmarks"] if x["name"].startswith(sys.argv[2]) and "error_occurred" not in x]
if not b: sys.exit("no result for " + sys.argv[2])
print(b[0][sys.argv[3]])' "$tmp/status.json" "$1" "$2"
}
status_ms=$(field BM_StatusOf100Files real_time)
rss_mb=$(field BM_StatusOf100Files peak_rss_mb)
append_us=$(field BM_HistoryAppend real_time)
read_ms=$(field BM_HistoryRead1000 real_time)

tail_ms=$("$py" - "$tmp" <<'PY'
import glob, subprocess, sys, time
files = sorted(glob.glob(sys.argv[1] + "/station*.dat"))
best = None
for _ in range(20):
    t = time.perf_counter()
    subprocess.run(["tail", "-q", "-n", "200"] + files, stdout=subprocess.DEVNULL, check=True)
    d = time.perf_counter() - t
    best = d if best is None else min(best, d)
print(f"{best * 1000:.3f}")
PY
)
ratio() { "$py" -c "print(f'{float(\"$1\")/float(\"$2\"):.2f}')"; }
printf 'status_100_files_1gb: %.1f ms\n' "$status_ms"
printf 'tail_n200_100_files_1gb: %s ms\n' "$tail_ms"
printf 'status_100_files_1gb_vs_tail: %s x\n' "$(ratio "$status_ms" "$tail_ms")"
printf 'status_100_files_1gb_peak_rss: %.1f MB\n' "$rss_mb"
printf 'history_append_to_1000_runs: %.1f us\n' "$append_us"
printf 'history_read_1000_runs: %.1f ms\n' "$read_ms"
