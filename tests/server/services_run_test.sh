#!/usr/bin/env bash
# skylorn-services as an operator runs it: its flags, plain HTTP on 127.0.0.1 by default,
# HTTPS with a certificate, a clean stop on SIGTERM, and rounds played again in processes
# of their own (--provers), one of which dies and is replaced.
#   services_run_test.sh SKYLORN_SERVICES SKYLORN
set -uo pipefail

server=$1
game=$2
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

"$server" --help >"$work/help" || fail "--help exited with $?"
grep -q -- "--postgres" "$work/help" || fail "--help does not list --postgres"
for bad in "--port 70000" "--threads 0" "--cert x" "--nothing" "--db"; do
  # shellcheck disable=SC2086
  "$server" $bad >/dev/null 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "$bad exited with $status, not 2"
  head -1 "$work/err" | grep -q "^skylorn-services: " || fail "$bad: $(head -1 "$work/err")"
done

start() { # args...: starts the server, sets pid and port
  "$server" --port 0 "$@" >"$work/log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do grep -q listening "$work/log" && break; sleep 0.1; done
  port=$(grep -o '[0-9]*$' "$work/log")
  [ -n "$port" ] || fail "the server did not start: $(cat "$work/log")"
}
stop() {
  kill -TERM "$pid"
  wait "$pid"
  local status=$?
  pid=
  [ "$status" -eq 0 ] || fail "SIGTERM ended the server with $status"
}

start --db "$work/services.db"
grep -q "listening on http://127.0.0.1:" "$work/log" || fail "not on 127.0.0.1: $(cat "$work/log")"
answer=$(curl -sf "http://127.0.0.1:$port/v1/leaderboards/skylorn.board.normal.1") ||
  fail "no leaderboard over HTTP"
[ "$(printf '%s' "$answer" | jq -c .rows)" = "[]" ] || fail "a new board is not empty: $answer"
stop
[ "$(sqlite3 "$work/services.db" 'PRAGMA journal_mode')" = wal ] || fail "the store is not in WAL mode"

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" \
  -days 1 -subj /CN=localhost -addext subjectAltName=DNS:localhost 2>/dev/null ||
  fail "openssl could not make a certificate"
start --db "$work/services.db" --cert "$work/cert.pem" --key "$work/key.pem"
grep -q "listening on https://" "$work/log" || fail "not on HTTPS: $(cat "$work/log")"
curl -sf --cacert "$work/cert.pem" "https://localhost:$port/v1/leaderboards/skylorn.board.normal.1" \
  >/dev/null || fail "no leaderboard over HTTPS"
curl -sf "http://127.0.0.1:$port/v1/leaderboards/skylorn.board.normal.1" >/dev/null 2>&1 &&
  fail "plain HTTP was answered on the HTTPS port"
stop
"$server" --port 0 --db "$work/services.db" --cert "$work/nothing.pem" --key "$work/key.pem" \
  >/dev/null 2>"$work/err" && fail "a missing certificate was taken"
grep -q "certificate" "$work/err" || fail "a missing certificate was not named: $(cat "$work/err")"
# A round of the game's own, proven in a replay process.
"$game" --headless --autoplay --stage 1 --rounds 1 --seed 61 --seconds 8000 \
  --data-dir "$work/game" >"$work/round.json" 2>/dev/null || fail "the game's round did not run"
score=$(jq -r 'select(has("round")) | .score' "$work/round.json")
replay=$(ls "$work"/game/replays/*.skyreplay)
start --db "$work/services.db" --provers 1
key=$(printf 'k%.0s' $(seq 64) | tr k b)
curl -sf -X POST "http://127.0.0.1:$port/v1/accounts" -d "{\"device_key\":\"$key\"}" >/dev/null ||
  fail "no account"
post() { # round_id score: the status of a score post
  printf '{"round_id":"%s","leaderboard":"skylorn.board.normal.1","score":%s,"replay":"%s"}' \
    "$1" "$2" "$(base64 -w0 "$replay")" >"$work/score.json"
  curl -s -o "$work/answer.json" -w '%{http_code}' -X POST "http://127.0.0.1:$port/v1/scores" \
    -H "Authorization: Bearer $key" --data-binary @"$work/score.json"
}
[ "$(post 00000000000000000001 "$((score + 1))")" = 422 ] || fail "a forged score: $(cat "$work/answer.json")"
prover=$(ps --ppid "$pid" -o pid= | tr -d ' ')
[ -n "$prover" ] || fail "no replay process"
kill -KILL "$prover"
# Gone once it is a zombie: the server reaps it only when it next turns to it.
for _ in $(seq 100); do
  grep -q '^State:.*Z' "/proc/$prover/status" 2>/dev/null || [ ! -e "/proc/$prover" ] && break
  sleep 0.05
done
[ "$(post 00000000000000000002 "$score")" = 201 ] ||
  fail "a round sent after its process died was not proven: $(cat "$work/answer.json")"
[ -n "$(ps --ppid "$pid" -o pid=)" ] || fail "the dead replay process was not replaced"
stop
echo "skylorn-services runs: ok"
