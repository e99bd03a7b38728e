#!/usr/bin/env bash
# The store tests against a PostgreSQL cluster made for them (initdb in a temporary folder,
# run as an unprivileged user on a loopback port), removed at the end. Skipped, saying so,
# only where PostgreSQL is not installed.
#   postgres_store_test.sh SKYLORN_TESTS CLUSTER_SCRIPT
set -uo pipefail

tests=$1
cluster=$2
work=$(mktemp -d)
connection=$("$cluster" start "$work" fast)
status=$?
if [ "$status" -eq 77 ]; then
  echo "SKIP: PostgreSQL is not installed; the store tests ran on SQLite only"
  rm -rf "$work"
  exit 77
fi
[ "$status" -eq 0 ] || { echo "FAIL: the PostgreSQL cluster did not start"; rm -rf "$work"; exit 1; }
trap '"$cluster" stop "$work"; rm -rf "$work"' EXIT

SKYLORN_TEST_POSTGRES="$connection" "$tests" --gtest_filter='BothStores/StoreTest.*/postgres' \
  --gtest_brief=0 >"$work/run.log" 2>&1
status=$?
cat "$work/run.log"
[ "$status" -eq 0 ] || { echo "FAIL: the store tests failed on PostgreSQL"; exit 1; }
grep -q "SKIPPED" "$work/run.log" && { echo "FAIL: a store test skipped with PostgreSQL there"; exit 1; }
echo "store tests on PostgreSQL: ok"
