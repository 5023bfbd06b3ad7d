#!/usr/bin/env bash
# Runs the transfer benchmarks with their anchors (curl, zip, unzip) and prints
# the median times and the ratios ours / anchor of the medians. The benchmarks
# run in a shuffled order and every timed run starts with the disk caught up,
# so neither side inherits the other's pending writes.
set -euo pipefail
build=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bench/transfer/transfer_bench" --benchmark_format=json --benchmark_out="$out" \
    --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true >/dev/null
/usr/bin/python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
times = {}
for r in runs:
    if r.get("error_occurred"):
        sys.exit("transfer bench: %s failed: %s" % (r["run_name"], r.get("error_message")))
    if r.get("aggregate_name") == "median":
        times[(r["run_name"].split("/iterations")[0], r["aggregate_name"])] = r["real_time"] / 1000.0
pairs = [("ftp_download", "ours", "curl"), ("ftp_upload", "ours", "curl"),
         ("ftp_small_files", "ours", "curl"),
         ("zip", "ours", "cli"), ("unzip", "ours", "cli")]
for name, ours, anchor in pairs:
    a, b = times[(f"{name}/{ours}", "median")], times[(f"{name}/{anchor}", "median")]
    print(f"transfer_{name}_ours: {a:.3f} s")
    print(f"transfer_{name}_{anchor}: {b:.3f} s")
    print(f"transfer_{name}_ratio: {a / b:.2f} x")
PY

# Transfers over a bad link; each figure against its bound.
"$build/bench/transfer/field_bench" --benchmark_format=json --benchmark_out="$out" >/dev/null
/usr/bin/python3 - "$out" <<'PY'
import json, sys
runs = {r["run_name"]: r for r in json.load(open(sys.argv[1]))["benchmarks"]}
for name, r in runs.items():
    if r.get("error_occurred"):
        sys.exit("transfer bench: %s failed: %s" % (name, r.get("error_message")))
print("transfer_resume_moved_ratio: %.3f x" % runs["resume_after_cuts/iterations:1"]["moved_ratio"])
drop = runs["dropped_connections/iterations:1"]
print("transfer_drop_complete_runs: %.1f %%" % (100 * drop["complete_share"]))
print("transfer_drop_traffic_ratio: %.3f x" % drop["traffic_ratio"])
for kb, label in ((64, "64k"), (1024, "1m")):
    for bench, kind in (("cap", "ftp"), ("webdata_cap", "webdata")):
        cap = runs["%s/%d/iterations:1" % (bench, kb)]
        print("transfer_cap_%s_%s_lowest_ratio: %.3f x" % (kind, label, cap["lowest_ratio"]))
        print("transfer_cap_%s_%s_highest_ratio: %.3f x" % (kind, label, cap["highest_ratio"]))
        print("transfer_cap_%s_%s_average_ratio: %.3f x" % (kind, label, cap["average_ratio"]))
ftps = runs["ftps_vsftpd/iterations:1"]
print("transfer_ftps_vsftpd_failures: %d" % ftps["failed"])
print("transfer_ftps_vsftpd_refused_reuse: %d" % ftps["refused_reuse"])
PY
