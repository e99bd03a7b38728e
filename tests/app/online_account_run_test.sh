#!/usr/bin/env bash
# The game's online account against the real server on the loopback, with a fresh SQLite
# store: a headless round signs in and posts its score, proven by its replay; the server
# stopped during another device's round leaves that score waiting in the game's store, and it
# reaches the server once when it is back, never again; both accounts read one board; a score
# the store was made to claim higher than its replay is refused with the server's reason;
# over TLS a certificate the system does not trust, or for another name, is no connection.
#   online_account_run_test.sh SKYLORN SKYLORN_SERVICES
set -uo pipefail

game=$1
server=$2
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=
  fi
}
trap 'stop_server; rm -rf "$work"' EXIT

port=0
start_server() { # more flags for the server
  "$server" --port "$port" --db "$work/services.db" "$@" >"$work/server.out" 2>>"$work/server.err" &
  server_pid=$!
  for _ in $(seq 200); do
    grep -q "listening on" "$work/server.out" 2>/dev/null && break
    sleep 0.05
  done
  port=$(sed -n 's|.*listening on https*://127.0.0.1:\([0-9]*\)$|\1|p' "$work/server.out")
  [ -n "$port" ] || fail "the server did not start: $(cat "$work/server.err")"
}
url() { echo "http://127.0.0.1:$port"; }
# What the server stored, read from its file as an operator would.
stored() { sqlite3 "$work/services.db" "$1"; }
key_of() { sqlite3 "$1/skylorn.db" "SELECT value FROM entries WHERE key = 'servicesDeviceKey'"; }
outbox_of() { sqlite3 "$1/skylorn.db" "SELECT value FROM entries WHERE key = 'servicesOutbox'"; }
board() { # account folder: the normal stage-1 board's rows as "name score"
  curl -sf -H "Authorization: Bearer $(key_of "$1")" \
    "$(url)/v1/leaderboards/skylorn.board.normal.1?top=10" | jq -r '.rows[] | "\(.display_name) \(.score)"'
}
# Short runs of the account, as many as a loaded machine needs for the server to answer what
# waits in its store (its close waits a few seconds at most); their stderr is in $work/$2.
settle() { # account folder, name
  for seed in $(seq 20 29); do
    play "$1" "$seed" --frames 120 >/dev/null 2>>"$work/$2" || fail "a run of $1 exited with $?"
    [ -z "$(outbox_of "$1")" ] && return
  done
}
play() { # account folder, seed, then more flags
  local data=$1 seed=$2
  shift 2
  "$game" --headless --autoplay --stage 1 --seed "$seed" --data-dir "$data" \
    --services-url "$(url)" "$@"
}

start_server
ana="$work/ana"
play "$ana" 3 --rounds 1 >"$work/ana1.out" 2>"$work/ana1.err" ||
  fail "the first round exited with $?: $(cat "$work/ana1.err")"
settle "$ana" ana1.err
score=$(jq -r 'select(has("round")) | .score' "$work/ana1.out")
[ "$(stored 'SELECT count(*) FROM accounts')" = 1 ] || fail "the round did not sign in"
[ "$(stored 'SELECT score FROM scores')" = "$score" ] ||
  fail "the server has '$(stored 'SELECT score FROM scores')', the round made $score: $(cat "$work/ana1.err")"
[ -z "$(outbox_of "$ana")" ] || fail "an acknowledged score still waits in the store"
key=$(key_of "$ana")
[ ${#key} -eq 64 ] || fail "the device key is not 32 bytes of hex"
if grep -qr "$key" "$work"/*.out "$work"/*.err; then
  fail "the device key was shown"
fi

# Another device signs in, and the server goes away while its round plays on.
cai="$work/cai"
play "$cai" 8 --rounds 1 >"$work/cai1.out" 2>"$work/cai1.err" &
game_pid=$!
for _ in $(seq 1000); do
  [ "$(stored 'SELECT count(*) FROM accounts')" = 2 ] && break
  sleep 0.01
done
stop_server
wait "$game_pid" || fail "the round without its server exited with $?: $(cat "$work/cai1.err")"
grep -q '"round"' "$work/cai1.out" || fail "the round did not end"
[ "$(stored 'SELECT count(*) FROM scores')" = 1 ] || fail "a score arrived although the server was away"
grep -q "cannot be reached" "$work/cai1.err" || fail "the lost server was not said: $(cat "$work/cai1.err")"
[ -n "$(outbox_of "$cai")" ] || fail "the score does not wait in the store for the server"

start_server
settle "$cai" cai2.err
[ -z "$(outbox_of "$cai")" ] || fail "the kept score did not go: $(cat "$work/cai2.err")"
cai_score=$(jq -r 'select(has("round")) | .score' "$work/cai1.out")
[ "$(stored 'SELECT count(*) FROM scores')" = 2 ] || fail "the kept score did not arrive once"
[ "$(stored "SELECT count(*) FROM scores WHERE score = $cai_score")" -ge 1 ] ||
  fail "the server has scores $(stored 'SELECT score FROM scores' | tr '\n' ' '), the round made $cai_score"
play "$cai" 6 --frames 120 >/dev/null 2>&1
[ "$(stored 'SELECT count(*) FROM scores')" = 2 ] || fail "a score arrived twice"
[ "$(board "$ana")" = "$(board "$cai")" ] || fail "the two accounts read different boards"
[ "$(board "$ana" | wc -l)" = 2 ] || fail "the board does not rank both accounts: $(board "$ana")"

# A claim the round did not make, as a store edited by hand would send it.
replay=$(ls "$ana"/replays/*.skyreplay | head -1)
forged=$(jq -cn --arg replay "$(base64 -w0 "$replay")" \
  '[{key: "score forged", path: "/v1/scores",
     body: ({round_id: "00112233445566778899aabbccddeeff", leaderboard: "skylorn.board.normal.1",
             score: 999999, replay: $replay} | tojson)}]')
sqlite3 "$ana/skylorn.db" "INSERT OR REPLACE INTO entries VALUES ('servicesOutbox', '$forged')"
settle "$ana" forged.err
grep -q "refused the score 999999 on skylorn.board.normal.1: " "$work/forged.err" ||
  fail "the forged score was not refused with the server's reason: $(cat "$work/forged.err")"
[ "$(stored 'SELECT count(*) FROM scores WHERE score = 999999')" = 0 ] || fail "the forged score was stored"
[ -z "$(outbox_of "$ana")" ] || fail "a refused score is sent again"

# Over TLS the server's certificate is checked: one the system does not trust, or one for
# another name, is no connection, and no account is made.
stop_server
accounts=$(stored 'SELECT count(*) FROM accounts')
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=127.0.0.1" \
  -addext "subjectAltName=IP:127.0.0.1" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null ||
  fail "openssl made no certificate"
port=0
start_server --cert "$work/cert.pem" --key "$work/key.pem"
while read -r trusted host made; do
  data="$work/tls-$trusted-$host"
  trust=()
  [ "$trusted" = yes ] && trust=(SSL_CERT_FILE="$work/cert.pem")
  # A refusal is said once its answer is in before the run ends: a loaded machine may need more.
  for _ in 1 2 3 4 5; do
    env "${trust[@]}" "$game" --headless --autoplay --stage 1 --frames 1200 --data-dir "$data" \
      --services-url "https://$host:$port" >/dev/null 2>>"$data.err"
    if [ "$made" = 1 ] || grep -q "cannot sign in" "$data.err"; then
      break
    fi
  done
  accounts=$((accounts + made))
  [ "$(stored 'SELECT count(*) FROM accounts')" = "$accounts" ] ||
    fail "trusted: $trusted, at $host: not $made account made: $(cat "$data.err")"
  [ "$made" = 1 ] || grep -q "cannot sign in" "$data.err" || fail "the refused sign-in at $host was not said"
done <<'CASES'
no 127.0.0.1 0
yes localhost 0
yes 127.0.0.1 1
CASES
echo "online account runs: ok"
