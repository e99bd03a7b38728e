#!/usr/bin/env python3
"""kill -9 of the services server during proven score submissions, on either store.

Eight clients post COUNT rounds (one replay, a new round id each) while the server is
killed with SIGKILL at random moments and started again. A post without an answer is sent
again, as the game's queue does. At the end every acknowledged round must be stored, none
twice, the best of each account must be its highest round, and the store must pass its
integrity check (PRAGMA integrity_check; pg_amcheck for PostgreSQL).

  bench/services/kill_during_submissions.py --replay FILE --score N --board ID
      [--store sqlite|postgres] [--count 1000] [--kills 5] [--server PATH]
"""
import argparse
import base64
import glob
import http.client
import json
import os
import random
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self, binary, store_args, port):
        self.binary, self.store_args, self.port = binary, store_args, port
        self.process = None
        self.lock = threading.Lock()

    def start(self):
        with self.lock:
            self.process = subprocess.Popen(
                [self.binary, "--port", str(self.port), "--rate", "0", "--threads", "16"]
                + self.store_args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            line = self.process.stdout.readline().decode()
            if "listening" not in line:
                sys.exit("the server did not start: " + line)

    def kill(self):
        with self.lock:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()

    def stop(self):
        with self.lock:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait()


def request(port, method, path, body=None, key=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    headers = {"Content-Type": "application/json"}
    if key:
        headers["Authorization"] = "Bearer " + key
    connection.request(method, path, body=json.dumps(body) if body else None, headers=headers)
    response = connection.getresponse()
    return response.status, json.loads(response.read() or b"null")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--score", type=int, required=True)
    parser.add_argument("--board", required=True)
    parser.add_argument("--store", choices=["sqlite", "postgres"], default="sqlite")
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--kills", type=int, default=5)
    parser.add_argument("--server", default=os.path.join(ROOT, "build/server/skylorn-services"))
    args = parser.parse_args()

    work = tempfile.mkdtemp()
    cluster = os.path.join(ROOT, "scripts/postgres-cluster")
    if args.store == "postgres":
        connection = subprocess.check_output([cluster, "start", work]).decode().strip()
        store_args = ["--postgres", connection]
    else:
        database = os.path.join(work, "services.db")
        store_args = ["--db", database]
    server = Server(args.server, store_args, free_port())
    server.start()

    replay = base64.b64encode(open(args.replay, "rb").read()).decode()
    keys = [secrets.token_hex(32) for _ in range(8)]
    for key in keys:
        request(server.port, "POST", "/v1/accounts", {"device_key": key})
    rounds = [(keys[i % len(keys)], secrets.token_hex(16)) for i in range(args.count)]
    pending = list(rounds)
    acknowledged = {}
    resent = 0
    lock = threading.Lock()
    kill_after = sorted(random.sample(range(1, args.count), args.kills))

    def client():
        nonlocal resent
        while True:
            with lock:
                if not pending:
                    return
                key, round_id = pending.pop()
            body = {"round_id": round_id, "leaderboard": args.board, "score": args.score,
                    "replay": replay}
            try:
                status, answer = request(server.port, "POST", "/v1/scores", body, key)
            except (OSError, http.client.HTTPException):
                status = None
            with lock:
                if status in (200, 201):
                    acknowledged[round_id] = key
                else:
                    resent += 1
                    pending.append((key, round_id))
            if status is None:
                time.sleep(0.05)

    def killer():
        for at in kill_after:
            while True:
                with lock:
                    if len(acknowledged) >= at or not pending:
                        break
                time.sleep(0.005)
            time.sleep(random.uniform(0, 0.05))
            server.kill()
            print(f"killed with SIGKILL after {len(acknowledged)} acknowledged", flush=True)
            server.start()

    started = time.time()
    threads = [threading.Thread(target=client) for _ in range(8)]
    kill_thread = threading.Thread(target=killer)
    for t in threads + [kill_thread]:
        t.start()
    for t in threads + [kill_thread]:
        t.join()
    elapsed = time.time() - started
    server.stop()

    if args.store == "postgres":
        def query(sql):
            return subprocess.check_output(
                ["psql", connection, "-At", "-c", sql]).decode().split()
        integrity = subprocess.run(
            [sorted(glob.glob("/usr/lib/postgresql/*/bin/pg_amcheck"))[-1],
             "--install-missing", "--heapallindexed", "-d", "postgres", "-h", "127.0.0.1",
             "-p", connection.split("port=")[1].split()[0], "-U", "skylorn"],
            capture_output=True, text=True)
        integrity_ok = integrity.returncode == 0
        integrity_text = "pg_amcheck: " + ("ok" if integrity_ok else integrity.stdout + integrity.stderr)
    else:
        def query(sql):
            return subprocess.check_output(["sqlite3", database, sql]).decode().split()
        integrity_text = "integrity_check: " + " ".join(query("PRAGMA integrity_check"))
        integrity_ok = integrity_text.endswith("ok")
    stored = query("SELECT round_id FROM scores")
    missing = [r for r in acknowledged if r not in set(stored)]
    twice = len(stored) - len(set(stored))
    bests_wrong = query(
        "SELECT count(*) FROM bests b WHERE b.score <> (SELECT max(s.score) FROM scores s "
        "WHERE s.account_id = b.account_id AND s.board = b.board AND s.day = b.day)")[0]
    print(f"store {args.store}: {len(acknowledged)} acknowledged of {args.count}, "
          f"{len(stored)} stored, {len(missing)} acknowledged but missing, {twice} stored twice, "
          f"{resent} posts sent again, {args.kills} kills, bests wrong {bests_wrong}, "
          f"{integrity_text}, {elapsed:.1f} s")
    if args.store == "postgres":
        subprocess.run([cluster, "stop", work], check=True)
    shutil.rmtree(work)
    ok = (not missing and twice == 0 and len(acknowledged) == args.count and integrity_ok
          and bests_wrong == "0" and len(stored) == args.count)
    print("ok" if ok else "FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
