#!/usr/bin/env bash
# The town workload in veradell_town_bench and in the Godot 3.2 peer, run
# alternately on the same machine; prints the medians and Godot / ours.
#
#   bench/compare-godot.sh [--peer DIR] [--runs 3] [--out DIR] [N ...]
#
# The peer folder (holding run.sh) comes from --peer or $GODOT_TOWN_PEER;
# its run.sh installs Godot from Debian when missing. The bench binary is
# $VERADELL_TOWN_BENCH or build/default/veradell_town_bench. Ours is run
# twice per round: on one thread (--immediate) and with 3 helper threads.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
REPO="$(dirname "$HERE")"
PEER="${GODOT_TOWN_PEER:-}"
RUNS=3
OUT=""
NS=()
while [ $# -gt 0 ]; do
    case "$1" in
        --peer) PEER="$2"; shift 2 ;;
        --runs) RUNS="$2"; shift 2 ;;
        --out) OUT="$2"; shift 2 ;;
        -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
        *) NS+=("$1"); shift ;;
    esac
done
[ ${#NS[@]} -gt 0 ] || NS=(50 200 1000 2000)
BENCH="${VERADELL_TOWN_BENCH:-$REPO/build/default/veradell_town_bench}"
[ -x "$BENCH" ] || { echo "no bench at $BENCH (cmake --build --preset default --target veradell_town_bench)" >&2; exit 1; }
[ -n "$PEER" ] || { echo "name the Godot peer folder: --peer DIR or GODOT_TOWN_PEER=DIR" >&2; exit 1; }
[ -x "$PEER/run.sh" ] || { echo "no run.sh in the peer folder $PEER" >&2; exit 1; }
OUT="${OUT:-$(mktemp -d /tmp/veradell-vs-godot.XXXXXX)}"
mkdir -p "$OUT"
CACHE="$OUT/navmesh-cache"
rm -rf "$CACHE"

ours() { # label, flags..., N
    local label="$1"
    shift
    TOWN_LAUNCH_MS=$(date +%s%3N) "$BENCH" --cache "$CACHE" "$@" 2>>"$OUT/ours.details.txt" | sed "s/^veradell /$label /"
}

echo "# results in $OUT" >&2
# The first start bakes the navigation mesh and fills the cache; every timed start reads it.
ours cold "${NS[0]}" >"$OUT/cold-start.txt"
for run in $(seq "$RUNS"); do
    echo "# round $run of $RUNS" >&2
    for n in "${NS[@]}"; do
        ours ours1 --immediate "$n"
        ours ours4 --helpers 3 "$n"
    done >"$OUT/ours-run$run.txt"
    "$PEER/run.sh" "${NS[@]}" >"$OUT/godot-run$run.txt" 2>"$OUT/godot-run$run.details.txt"
done

python3 - "$OUT" "${NS[@]}" <<'PY'
import glob, re, statistics, sys
out, ns = sys.argv[1], [int(n) for n in sys.argv[2:]]
cells = {}
for path in glob.glob(out + "/*-run*.txt"):
    if path.endswith(".details.txt"):
        continue
    for line in open(path):
        m = re.match(r"(\S+) N=(\d+) physics_ms_per_step=([\d.]+).* startup_ms=(-?[\d.]+)", line)
        if m:
            key = (m.group(1), int(m.group(2)))
            cells.setdefault(key, []).append((float(m.group(3)), float(m.group(4))))
def med(who, n, i):
    v = [c[i] for c in cells.get((who, n), [])]
    return statistics.median(v) if v else float("nan")
cold = open(out + "/cold-start.txt").read().split("startup_ms=")[-1].strip()
print("| N | Godot ms/step | ours 1 thread | Godot / ours | ours 4 threads | Godot / ours | µs per NPC (4 threads) | Godot start-up ms | our start-up ms |")
print("| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |")
for n in ns:
    g, o1, o4 = med("godot3", n, 0), med("ours1", n, 0), med("ours4", n, 0)
    print(f"| {n} | {g:.2f} | {o1:.2f} | {g / o1:.2f} | {o4:.2f} | {g / o4:.2f} | {1000 * o4 / n:.2f} | "
          f"{med('godot3', n, 1):.0f} | {med('ours4', n, 1):.0f} |")
runs = len(glob.glob(out + "/godot-run*.details.txt"))
print(f"\nMedians of {runs} alternating rounds. Our first start, which bakes the navigation mesh: {cold} ms.")
PY
