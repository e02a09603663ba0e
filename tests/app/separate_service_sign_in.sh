#!/bin/sh
# The settings decide whether golf starts a game service of its own. With the client settings of
# a golf-service started separately it signs in there and starts none; with the store's settings
# it starts none either (it then cannot reach the cloud from here, which is not checked).
# Usage: separate_service_sign_in.sh GOLF GOLF_SERVICE STORE_SETTINGS WORK_DIR
set -eu
golf=$1 service=$2 store_settings=$3 work=$4
rm -rf "$work"
mkdir -p "$work"

mkfifo "$work/service.out"
"$service" --data "$work/service" --port 0 --sntp-port 0 >"$work/service.out" 2>"$work/service.log" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT
exec 3<"$work/service.out"
read -r listening <&3
port=$(echo "$listening" | sed -n 's/^golf-service listening on https:\/\/[^:]*:\([0-9]*\),.*/\1/p')
sntp_port=$(echo "$listening" | sed -n 's/.*SNTP on udp [^:]*:\([0-9]*\),.*/\1/p')
[ -n "$port" ] && [ -n "$sntp_port" ] || { echo "unexpected service output: $listening"; exit 1; }
"$service" --data "$work/service" --port "$port" --sntp-port "$sntp_port" client-settings >"$work/client-settings.json"

"$golf" --headless --settings "$work/client-settings.json" --data "$work/game" >"$work/separate.out" 2>&1 || {
  cat "$work/separate.out"; echo "golf did not sign in at the separate service"; exit 1; }
grep -q "^Signed in as " "$work/separate.out" || { cat "$work/separate.out"; exit 1; }
if grep -q "Local game service" "$work/separate.out"; then echo "golf started its own service"; exit 1; fi
grep -q "GetId .* (guest)" "$work/service.log" || { cat "$work/service.log"; echo "the separate service saw no sign-in"; exit 1; }

# One frame is enough to see whether a service of its own was started.
"$golf" --headless --frames 1 --settings "$store_settings" --data "$work/store-game" >"$work/store.out" 2>&1 || true
if grep -q "Local game service" "$work/store.out"; then cat "$work/store.out"; echo "golf started its own service with the store's settings"; exit 1; fi
echo "signed in at the separate service; no service of its own"
