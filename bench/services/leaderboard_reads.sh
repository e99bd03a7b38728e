#!/usr/bin/env bash
# Leaderboard reads under wrk on the loopback: a stage board of 10,000 accounts, the top 10
# asked by 64 connections for 20 s, the latency spread and the server's peak memory.
#   bench/services/leaderboard_reads.sh [SERVER] [SECONDS]
# The rate limit is off for the run (--rate 0): one wrk client is one account's flood.
set -euo pipefail
cd "$(dirname "$0")/../.."
server=${1:-build/server/skylorn-services}
seconds=${2:-20}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$work"' EXIT

"$server" --port 0 --db "$work/services.db" --rate 0 --threads 64 >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q listening "$work/log" && break; sleep 0.1; done
port=$(grep -o '[0-9]*$' "$work/log")

# The board is filled straight into the file: proving 10,000 rounds is the other benchmark.
sqlite3 "$work/services.db" >/dev/null <<'SQL'
PRAGMA busy_timeout = 5000;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
INSERT INTO accounts SELECT printf('%032x', i), printf('hash%d', i), printf('Player %d', i), 0 FROM n;
INSERT INTO bests SELECT 'skylorn.board.normal.1', '', id, abs(random() % 500), 0 FROM accounts;
SQL

echo "== wrk -t4 -c64 -d${seconds}s --latency http://127.0.0.1:$port/v1/leaderboards/skylorn.board.normal.1?top=10"
wrk -t4 -c64 -d"${seconds}s" --latency "http://127.0.0.1:$port/v1/leaderboards/skylorn.board.normal.1?top=10"
echo "== server memory: $(grep -E 'VmHWM|VmRSS' /proc/$pid/status | tr -s ' \n' ' ')"
