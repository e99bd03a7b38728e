#!/usr/bin/env bash
# The desktop module holds the backends' code alone: what it calls of the runtime, and the
# runtime's process-wide state (the log, the random source, the heap counters), is the game's
# one copy. A symbol both define outright would mean a layer linked into the module a second
# time; the module may still carry weak copies of inline code, which the game's override.
#   desktop_module_symbols_test.sh SKYLORN MODULE
set -uo pipefail
game=$1
module=$2
fail() { echo "FAIL: $*"; exit 1; }
strong() { nm "$@" --defined-only | awk '$2 ~ /^[TDBR]$/ {print $3}' | sort -u; }

exported=$(strong -D "$game") || fail "cannot read the game's symbols"
[ -n "$exported" ] || fail "the game exports nothing for the module to call"
own=$(strong "$module") || fail "cannot read the module's symbols"
twice=$(comm -12 <(printf '%s\n' "$exported") <(printf '%s\n' "$own") |
    grep -vxE '_edata|_end|__bss_start|_init|_fini' | c++filt | head -5)
[ -z "$twice" ] || fail "the module defines the game's own symbols again: $twice"
undefined=$(nm -u "$module" | awk '{print $2}' | grep -E '^_ZN(3sky|7skylorn)' | sort -u)
missing=$(comm -23 <(printf '%s\n' "$undefined") <(nm -D --defined-only "$game" |
    awk '{print $3}' | sort -u) | c++filt | head -5)
[ -z "$missing" ] || fail "the game does not export what the module calls: $missing"
echo "desktop module symbols: the runtime is the game's one copy"
