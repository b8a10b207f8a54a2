#!/usr/bin/env bash
# The command line of the real program, without any display: each option, unknown options
# and conflicts, and a --settings file that cannot serve (a special file is refused at once,
# before anything is read from it; a missing folder is not made). Nothing but --autostart
# writes.
source "$(dirname "$0")/lib.sh"
e2e_copy_program
export XDG_CONFIG_HOME="$E2E_DIR/config"
printf '[Brennix]\nTotalBytesDL=6000000000\nTotalBytesUL=1536\n' >"$E2E_DIR/mine.ini"
printf 'shopping list\n' >"$E2E_DIR/notes.txt"
mkdir -p "$E2E_DIR/folder.ini" "$E2E_DIR/locked"
printf '[Brennix]\n' >"$E2E_DIR/locked/b.ini"
chmod 000 "$E2E_DIR/locked/b.ini"
mkfifo "$E2E_DIR/pipe.ini"

# arguments | exit status | a text the output holds | where (out, err)
cases=(
    "--help|0|Usage: brennix [options]|out"
    "-h|0|--settings <FILE>|out"
    "--version|0|brennix 1.5|out"
    "--bogus|2|Unknown option 'bogus'|err"
    "--bogus|2|Usage: brennix [options]|err"
    "extra|2|Unexpected argument 'extra'|err"
    "--autostart maybe|2|'on' or 'off'|err"
    "--totals --autostart on|2|cannot be combined|err"
    "--settings a.ini --settings b.ini|2|once|err"
    "--settings|2|Missing value after '--settings'|err"
    "--totals --settings $E2E_DIR/mine.ini|0|All-time total:      5.59 GB down - 1.5 kB up|out"
    "--totals --settings $E2E_DIR/new.ini|0|All-time total:      0.0 kB down - 0.0 kB up|out"
    "--settings $E2E_DIR/folder.ini|1|is a folder|err"
    "--settings $E2E_DIR/notes.txt|1|not a Brennix settings file|err"
    "--totals --settings $E2E_DIR/notes.txt|1|not a Brennix settings file|err"
    "--settings /proc/brennix.ini|1|does not accept new files|err"
    "--settings $E2E_DIR/no/such/folder/x.ini|1|its folder $E2E_DIR/no/such/folder does not exist|err"
    "--totals --settings $E2E_DIR/no/such/x.ini|0|All-time total:      0.0 kB down - 0.0 kB up|out"
    "--settings $E2E_DIR/pipe.ini|1|$E2E_DIR/pipe.ini: it is a named pipe, not a regular file|err"
    "--totals --settings $E2E_DIR/pipe.ini|1|$E2E_DIR/pipe.ini: it is a named pipe, not a regular file|err"
    "--history --settings $E2E_DIR/pipe.ini|1|it is a named pipe|err"
    "--settings /dev/zero|1|/dev/zero: it is a device, not a regular file|err"
    "--totals --settings /dev/zero|1|/dev/zero: it is a device, not a regular file|err"
    "--json|2|go with --history|err"
    "--history --hours --months|2|Only one of|err"
    "--history --settings $E2E_DIR/new.ini|1|no traffic history has been recorded yet|err"
)
if [ "$(id -u)" != 0 ]; then
    cases+=("--settings $E2E_DIR/locked/b.ini|1|cannot read|err")
fi
for c in "${cases[@]}"; do
    IFS='|' read -r arguments status text where <<<"$c"
    actual=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    timeout 20 "$E2E_BIN" $arguments </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || actual=$?
    e2e_check "brennix $arguments: exit status" "$status" "$actual"
    e2e_check "brennix $arguments: $where holds '$text'" yes \
        "$(grep -qF -- "$text" "$E2E_DIR/$where" && echo yes || echo no)"
    if [ "$status" = 2 ]; then
        e2e_check "brennix $arguments: nothing on stdout" "" "$(cat "$E2E_DIR/out")"
    fi
done
e2e_check "the foreign file is left as it was" "shopping list" "$(cat "$E2E_DIR/notes.txt")"
e2e_check "--totals wrote no settings file" no "$([ -e "$E2E_DIR/new.ini" ] && echo yes || echo no)"
e2e_check "no settings file beside the program" no "$([ -e "$E2E_INI" ] && echo yes || echo no)"
e2e_check "no missing folder was made" no "$([ -e "$E2E_DIR/no" ] && echo yes || echo no)"
e2e_check "the named pipe is left as it was" yes "$([ -p "$E2E_DIR/pipe.ini" ] && echo yes || echo no)"

# --autostart writes a valid entry that starts this program, and removes it again.
entry="$XDG_CONFIG_HOME/autostart/brennix.desktop"
"$E2E_BIN" --autostart on >/dev/null
e2e_check "autostart entry written" yes "$([ -f "$entry" ] && echo yes || echo no)"
e2e_check "it starts this program" "Exec=$E2E_BIN" "$(grep '^Exec=' "$entry")"
if command -v desktop-file-validate >/dev/null; then
    e2e_check "the entry is valid" "" "$(desktop-file-validate "$entry" 2>&1)"
fi
"$E2E_BIN" --autostart on --settings "$E2E_DIR/my net.ini" >/dev/null
other=$(ls "$XDG_CONFIG_HOME/autostart" | grep -v '^brennix.desktop$')
e2e_check "another settings file gets an entry of its own" \
    "Exec=$E2E_BIN --settings \"$E2E_DIR/my net.ini\"" "$(grep '^Exec=' "$XDG_CONFIG_HOME/autostart/$other")"
"$E2E_BIN" --autostart off >/dev/null
e2e_check "autostart entry removed, the other one kept" "$other" "$(ls "$XDG_CONFIG_HOME/autostart")"
e2e_finish
