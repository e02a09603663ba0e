#!/bin/sh
# golf --autoplay on a fresh data folder plays its matches through the screens and prints one
# result line each; the balance of the last line is what the service keeps, as a second run's
# sign-in reads it back.
# Usage: autoplay_balances.sh GOLF DATA_DIR
set -e
golf=$1
data=$2
rm -rf "$data"
out=$("$golf" --headless --autoplay 2 --data "$data")
echo "$out"
lines=$(echo "$out" | grep -c '^Match [0-9]*: ' || true)
[ "$lines" -eq 2 ] || { echo "expected 2 result lines, got $lines"; exit 1; }
echo "$out" | grep -q '^Match 1: Classic GreenPark: ' || { echo "the first match is Classic on Green Park"; exit 1; }
echo "$out" | grep -q '^Match 2: Race GreenPark: ' || { echo "the second match is Race on Green Park"; exit 1; }
# Each balance is the one before it less Green Park's entry fee plus the coins won.
start=$(echo "$out" | sed -n 's/^Signed in as [^:]*: \([0-9]*\) coins,.*/\1/p')
won() { echo "$out" | sed -n "s/^Match $1: .*, won \([0-9]*\) coins.*/\1/p"; }
balance() { echo "$out" | sed -n "s/^Match $1: .*, balance \([0-9]*\) coins$/\1/p"; }
fee=$((start + $(won 1) - $(balance 1)))
[ "$fee" -gt 0 ] || { echo "no entry fee was taken"; exit 1; }
[ "$(balance 2)" -eq $(($(balance 1) - fee + $(won 2))) ] || { echo "the second balance does not follow"; exit 1; }
last=$(balance 2)
again=$("$golf" --headless --data "$data")
echo "$again"
service=$(echo "$again" | sed -n 's/^Signed in as [^:]*: \([0-9]*\) coins,.*/\1/p')
[ -n "$last" ] && [ "$last" = "$service" ] || { echo "the last balance $last is not the service's $service"; exit 1; }
echo "autoplay balances agree with the service: $service coins"
