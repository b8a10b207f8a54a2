#!/usr/bin/env bash
# A data limit crossed is announced through a real notification daemon (dunst) on a
# private session bus: the daemon shows the message the quota check sends, once.
source "$(dirname "$0")/lib.sh"
e2e_need dunst dbus-run-session dbus-send
tool="${BRENNIX_QUOTA_NOTIFY:?the quota-notify tool}"
e2e_setup 1024x600 nowm

# dunst prints each notification it shows; the bus lives only as long as this session.
cat >"$E2E_DIR/session.sh" <<'SESSION'
set -u
dunst -print >"$1/dunst.out" 2>"$1/dunst.err" &
daemon=$!
for i in $(seq 1 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
        grep -q 'boolean true' && break
    sleep 0.1
done
"$2" >"$1/brennix.log" 2>&1
echo "$?" >"$1/tool.status"
for i in $(seq 1 50); do
    grep -q 'summary' "$1/dunst.out" 2>/dev/null && break
    sleep 0.1
done
import -window root "$1/notification.png"
kill "$daemon"
wait "$daemon" 2>/dev/null || true
SESSION
dbus-run-session -- bash "$E2E_DIR/session.sh" "$E2E_DIR" "$tool"

e2e_check "the check announced thresholds" "0" "$(cat "$E2E_DIR/tool.status")"
e2e_check "dunst showed the message once" "1" \
    "$(grep -c "summary: '90 % of the data limit used on eth0'" "$E2E_DIR/dunst.out" || true)"
e2e_check "with the quota line as its body" "1" \
    "$(grep -c "body: '91.00 GB / 100.00 GB · .* days\? left · ≈ .*/day'" "$E2E_DIR/dunst.out" || true)"
e2e_check "from Brennix" "1" "$(grep -c "appname: 'Brennix'" "$E2E_DIR/dunst.out" || true)"
mkdir -p "$E2E_ARTIFACTS"
cp "$E2E_DIR/notification.png" "$E2E_ARTIFACTS/quota-notification.png"
if [ "$E2E_FAILED" != 0 ]; then
    e2e_log "dunst printed:"
    cat "$E2E_DIR/dunst.out" "$E2E_DIR/dunst.err" || true
fi
e2e_finish
