#!/usr/bin/env bash
# A search through talven serve's API against the same search with magscan started directly, on
# the 1 GB benchmark inventory of bench/run.sh (generated into bench-data/ once, about 1.3 GB of
# disk). The search is bench/run.sh's (b): a 20-vertex polygon holding about a tenth of the tracks.
# Through the API a run is: POST /api/searches, then the event stream until its end event, as the
# page does it. The two are timed in turn RUNS times (default 5) on a warm page cache and their
# medians compared; the API's target is at most 1.1 times magscan's time. The core count and load
# are printed before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh make_bench_inventory magscan talven >/dev/null
bin=$PWD/build/bin
data=${BENCH_DATA:-$PWD/bench-data}
big=$data/big
work=$data/work
api_work=$data/api-work
runs=${RUNS:-5}
mkdir -p "$big" "$work"
rm -rf "$api_work"
mkdir -p "$api_work"
export XDG_CONFIG_HOME=$data/config TALVEN_RUN_DATE=20261216
[ -f "$big/aro001.inv" ] || "$bin/make_bench_inventory" "$big" aro001 16000 600 5000

echo "cores: $(nproc); load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# The polygon of bench/run.sh's (b): a circle of radius 4 degrees round 45N 10E, 20 vertices.
ring=$(awk 'BEGIN { for (i = 0; i < 20; i++) { a = 2 * 3.14159265358979 * i / 20;
  printf "%s[%.3f, %.3f]", (i ? ", " : ""), 10 + 4 * cos(a), 45 + 4 * sin(a) } }')
request="{\"database\": \"aro001\", \"title\": \"API benchmark\", \"polygons\": [[${ring}]]}"

server_log=$data/talven-serve.log
"$bin/talven" serve --listen 127.0.0.1:0 --inventory "$big" --work "$api_work" --slots 1 -q >"$server_log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  address=$(sed -n 's/^talven: serving \(http:[^ ]*\)$/\1/p' "$server_log")
  [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || { cat "$server_log"; exit 1; }

# api_search: one search through the API, from the request to the end event; prints its key.
api_search() {
  local key
  key=$(curl -sf -X POST -H 'Content-Type: application/json' -d "$request" "${address}api/searches" |
        sed -n 's/.*"key":"\([A-Z0-9]*\)".*/\1/p')
  curl -sNf "${address}api/searches/$key/events" | grep -q -m1 '^event: end'
  echo "$key"
}

# The same criteria file, searched by magscan directly under a key of its own.
first=$(api_search)
grep -q '^END' "$api_work/$first/SEARCH.FIN" || { cat "$api_work/$first/SEARCH.FIN"; exit 1; }
sed "2s/.*/TAPI01/" "$api_work/$first.cri" >"$work/TAPI01.cri"
direct_search() { "$bin/magscan" aro001 TAPI01 "$big" "$work" >/dev/null 2>&1 </dev/null; }
direct_search
cmp -s <(sed -n '/^Project ID/,$p' "$work/TAPI01/TAPI01.lss") <(sed -n '/^Project ID/,$p' "$api_work/$first/$first.lss") ||
  { echo "the two searches differ"; exit 1; }

# Both are timed from one Python process, so that neither pays for starting curl or a shell:
# magscan as a child process (as the server starts it), the API as one POST and its event stream.
python3 - "$address" "$request" "$bin/magscan" "$big" "$work" "$runs" <<'PY'
import http.client, json, statistics, subprocess, sys, time, urllib.parse
address, request, magscan, big, work, runs = sys.argv[1:7]
url = urllib.parse.urlparse(address)

def direct():
    subprocess.run([magscan, "aro001", "TAPI01", big, work], stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)

def api():
    connection = http.client.HTTPConnection(url.hostname, url.port)
    connection.request("POST", "/api/searches", request, {"Content-Type": "application/json"})
    key = json.loads(connection.getresponse().read())["key"]
    connection.request("GET", f"/api/searches/{key}/events")
    events = connection.getresponse()
    while not events.readline().startswith(b"event: end"):
        pass
    connection.close()

times = {"direct": [], "api": []}
for _ in range(int(runs)):
    for name, run in (("direct", direct), ("api", api)):
        start = time.perf_counter()
        run()
        times[name].append(round((time.perf_counter() - start) * 1000))
d, a = statistics.median(times["direct"]), statistics.median(times["api"])
print(f"magscan directly:   {times['direct']} ms, median {d} ms")
print(f"through the API:    {times['api']} ms, median {a} ms")
print(f"ratio API / direct: {a / d:.3f} (target at most 1.1)")
PY
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
