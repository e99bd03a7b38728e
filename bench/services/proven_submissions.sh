#!/usr/bin/env bash
# Proven score submissions under wrk: one replay posted again and again by one account, each
# post a new round id, so each is played again in full by the server before it is stored.
#   bench/services/proven_submissions.sh REPLAY SCORE BOARD [SERVER] [SECONDS]
# The rate limit is off for the run (--rate 0). PROVERS=N plays the replays in N processes.
set -euo pipefail
cd "$(dirname "$0")/../.."
replay=$1
score=$2
board=$3
server=${4:-build/server/skylorn-services}
seconds=${5:-20}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$work"' EXIT

"$server" --port 0 --db "$work/services.db" --rate 0 --threads 64 ${PROVERS:+--provers "$PROVERS"} >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q listening "$work/log" && break; sleep 0.1; done
port=$(grep -o '[0-9]*$' "$work/log")
key=$(openssl rand -hex 32)
curl -sf -X POST "http://127.0.0.1:$port/v1/accounts" -d "{\"device_key\":\"$key\"}" >/dev/null

cat >"$work/post.lua" <<LUA
local replay = "$(base64 -w0 "$replay")"
local threads = 0
setup = function(thread)
  threads = threads + 1
  thread:set("tid", threads)
end
local n = 0
request = function()
  n = n + 1
  local id = string.format("%08x%08x%016x", os.time() % 0x7fffffff, tid, n)
  local body = '{"round_id":"' .. id .. '","leaderboard":"$board","score":$score,"replay":"' .. replay .. '"}'
  return wrk.format("POST", "/v1/scores", {["Authorization"] = "Bearer $key",
    ["Content-Type"] = "application/json"}, body)
end
done = function(summary, latency, requests)
  io.write(string.format("errors: status %d, timeouts %d\n", summary.errors.status, summary.errors.timeout))
end
LUA
echo "== wrk -t4 -c16 -d${seconds}s --latency -s post.lua (replay $(basename "$replay"), score $score)"
wrk -t4 -c16 -d"${seconds}s" --timeout 30s --latency -s "$work/post.lua" "http://127.0.0.1:$port"
echo "== stored: $(sqlite3 "$work/services.db" 'SELECT count(*) FROM scores')"
echo "== server memory: $(grep -E 'VmHWM|VmRSS' /proc/$pid/status | tr -s ' \n' ' ')"
children=$(ps --ppid "$pid" -o rss= | awk '{n++; s+=$1} END {printf "%d processes, %d kB", n, s}')
echo "== replay processes (--provers): $children"
