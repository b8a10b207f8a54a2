#!/usr/bin/env bash
# Another user's symbolic links where the monitor keeps its files make it write nothing
# elsewhere. In a sticky shared folder (as /tmp is) and in one everybody may write, another
# user plants links while the monitor runs, and before it starts: to the victim's shell
# start-up file, and to files root alone could make. The monitor (root's, and another
# user's) refuses to follow them, says why, and the files they lead to stay as they were or
# are never made; it says once that the folder is shared.
source "$(dirname "$0")/lib.sh"
[ "$(id -u)" = 0 ] || skip_test "acting as other users needs root"
e2e_need setpriv
id daemon >/dev/null 2>&1 || skip_test "no user 'daemon' to plant links as"

as_user() {
    local user="$1"
    shift
    setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups "$@"
}
TITLE='--- Brennix v1.5 --- 9. may 2017 ---'

# start NAME SETTINGS [COMMAND...]: a monitor with its own log, NAME.log; COMMAND (setpriv
# …) runs it.
start() {
    local name="$1" settings="$2"
    shift 2
    "$@" "$E2E_BIN" --settings "$settings" >"$E2E_DIR/$name.log" 2>&1 &
    E2E_PIDS+=($!)
    eval "PID_$name=$!"
}
# stop NAME: ends that monitor as a kill does, through its saving close.
stop() {
    local name="$1" pid
    pid=$(eval echo "\$PID_$name")
    kill -TERM "$pid"
    e2e_wait_exit "$pid" 15
    e2e_check "the $name monitor ends normally" 0 "$E2E_STATUS"
}
exists() { [ -e "$1" ] || [ -L "$1" ] && echo yes || echo no; }
said() { grep -cF -- "$2" "$E2E_DIR/$1.log" || true; }

e2e_setup 1366x768
chmod 755 "$E2E_DIR"
STICKY="$E2E_DIR/sticky"
OPEN="$E2E_DIR/open"
ROOT_ONLY="$E2E_DIR/root-only"
mkdir -p "$STICKY" "$OPEN" "$ROOT_ONLY"
chmod 1777 "$STICKY"
chmod 777 "$OPEN"
chmod 700 "$ROOT_ONLY"
printf 'export A=1\nexport B=2\n' >"$ROOT_ONLY/rcdemo"
rc_before=$(md5sum <"$ROOT_ONLY/rcdemo")
settings() { printf '[Brennix]\nScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\nUpdateInterval=500\n' >"$1"; }

# Before the start: links to files only root could make, named as root's settings file and
# its history. The monitor refuses the settings file at once and makes neither file.
as_user nobody ln -s "$ROOT_ONLY/planted.conf" "$STICKY/x.ini"
as_user nobody ln -s "$ROOT_ONLY/planted.sqlite" "$STICKY/x-history.sqlite"
status=0
timeout 20 "$E2E_BIN" --settings "$STICKY/x.ini" >"$E2E_DIR/x.log" 2>&1 || status=$?
e2e_check "a planted settings link is refused at the start" 1 "$status"
e2e_check "and the reason is said" 1 "$(said x "brennix: cannot read the settings file $STICKY/x.ini: the symbolic link $STICKY/x.ini belongs to another user (uid $(id -u nobody)) and is not followed.")"
e2e_check "nothing is made where the settings link leads" no "$(exists "$ROOT_ONLY/planted.conf")"

# Root's first run in the sticky folder, its history's name already a planted link: no
# history is kept, and the link's target is not made. While it runs another user puts a
# link to root's start-up file where the settings file is to be written: the closing save
# refuses it.
as_user nobody ln -s "$ROOT_ONLY/planted.sqlite" "$STICKY/b-history.sqlite"
start sticky "$STICKY/b.ini"
e2e_window "$TITLE" >/dev/null
history_refused="brennix: no traffic history is kept: cannot open $STICKY/b-history.sqlite: the symbolic link $STICKY/b-history.sqlite belongs to another user"
e2e_check "the planted history link is said once" 1 "$(e2e_eventually 10 1 said sticky "$history_refused")"
as_user nobody ln -s "$ROOT_ONLY/rcdemo" "$STICKY/b.ini"
stop sticky
e2e_check "the planted settings link is said" 1 "$(said sticky "brennix: could not save the settings and byte totals to $STICKY/b.ini: the symbolic link $STICKY/b.ini belongs to another user")"
e2e_check "the shared folder is said once" 1 "$(said sticky "brennix: other users can add and rename files in $STICKY, the settings file's folder")"
e2e_check "root's start-up file is unchanged" "$rc_before" "$(md5sum <"$ROOT_ONLY/rcdemo")"
e2e_check "nothing is made where the history link leads" no "$(exists "$ROOT_ONLY/planted.sqlite")"

# A folder everybody may write: root's settings file there, replaced while it runs.
settings "$OPEN/c.ini"
start open "$OPEN/c.ini"
e2e_window "$TITLE" >/dev/null
as_user nobody sh -c "rm '$OPEN/c.ini' && ln -s '$ROOT_ONLY/rcdemo' '$OPEN/c.ini'"
stop open
e2e_check "the swapped settings file is said" 1 "$(said open "brennix: could not save the settings and byte totals to $OPEN/c.ini: the symbolic link $OPEN/c.ini belongs to another user")"
e2e_check "root's start-up file is still unchanged" "$rc_before" "$(md5sum <"$ROOT_ONLY/rcdemo")"

# A user's monitor (nobody's) and another user (daemon) who swaps its settings file for a
# link to nobody's own start-up file.
NOBODY_HOME="$E2E_DIR/nobody"
mkdir -m 700 "$NOBODY_HOME"
printf 'export C=3\n' >"$NOBODY_HOME/rcdemo"
chown -R nobody "$NOBODY_HOME"
settings "$OPEN/n.ini"
chown nobody "$OPEN/n.ini"
nobody_rc=$(md5sum <"$NOBODY_HOME/rcdemo")
start user "$OPEN/n.ini" setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
    env HOME="$NOBODY_HOME"
e2e_window "$TITLE" >/dev/null
as_user daemon sh -c "rm '$OPEN/n.ini' && ln -s '$NOBODY_HOME/rcdemo' '$OPEN/n.ini'"
stop user
e2e_check "the user's monitor says the swapped file" 1 "$(said user "brennix: could not save the settings and byte totals to $OPEN/n.ini: the symbolic link $OPEN/n.ini belongs to another user (uid $(id -u daemon))")"
e2e_check "the user's start-up file is unchanged" "$nobody_rc" "$(md5sum <"$NOBODY_HOME/rcdemo")"

if [ "$E2E_FAILED" != 0 ]; then
    for log in x sticky open user; do
        e2e_log "log of the $log monitor:"
        cat "$E2E_DIR/$log.log" || true
    done
fi
e2e_finish
