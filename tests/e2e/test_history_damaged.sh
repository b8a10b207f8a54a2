#!/usr/bin/env bash
# `brennix --history` on a history that went wrong after the monitor wrote it: a damaged
# b-tree page, a file cut short, another program's database. Each is said in one line with
# status 1, as text and as JSON, and the file stays byte for byte as it was.
source "$(dirname "$0")/lib.sh"
e2e_need python3
fixture="${BRENNIX_HISTORY_FIXTURE:?the history-fixture tool}"
e2e_copy_program
history="$E2E_DIR/h-history.sqlite"

# damage_root_page FILE TABLE: overwrites the head of the page where TABLE begins.
damage_root_page() {
    python3 - "$1" "$2" <<'PY'
import sqlite3, sys
path, table = sys.argv[1], sys.argv[2]
db = sqlite3.connect(path)
root = db.execute("SELECT rootpage FROM sqlite_schema WHERE name = ?", (table,)).fetchone()[0]
size = db.execute("PRAGMA page_size").fetchone()[0]
db.close()
with open(path, "r+b") as f:
    f.seek((root - 1) * size)
    f.write(b"\xff" * 16)
PY
}

# fresh: the history as the monitor leaves it.
fresh() {
    rm -f "$history" "$history"-wal "$history"-shm
    "$fixture" "$history"
}

fresh
"$E2E_BIN" --settings "$E2E_DIR/h.ini" --history >"$E2E_DIR/out" 2>"$E2E_DIR/err" && status=0 || status=$?
e2e_check "a sound history is printed" "0 yes" \
    "$status $(grep -q '^  sum ' "$E2E_DIR/out" && echo yes || echo no)"

# what | how the file is spoilt | the text the message holds
cases=(
    "days root page damaged|damage_root_page $history days|is damaged (database disk image is malformed"
    "adapters root page damaged|damage_root_page $history adapters|is damaged (database disk image is malformed"
    "cut to 50 bytes|truncate -s 50 $history|is damaged (database disk image is malformed"
    "history format 0|python3 -c 'import sqlite3,sys; sqlite3.connect(sys.argv[1]).execute(\"PRAGMA user_version = 0\")' $history|is not a Brennix traffic history (format 0, holding adapters"
    "another program's database|rm $history; python3 -c 'import sqlite3,sys; db = sqlite3.connect(sys.argv[1]); db.execute(\"CREATE TABLE photos (file TEXT)\"); db.commit()' $history|is not a Brennix traffic history (format 0, holding photos)"
)
for c in "${cases[@]}"; do
    IFS='|' read -r what spoil text <<<"$c"
    for json in "" "--json"; do
        fresh
        eval "$spoil"
        before=$(sha256sum <"$history")
        status=0
        # shellcheck disable=SC2086 # --json or nothing
        "$E2E_BIN" --settings "$E2E_DIR/h.ini" --history $json >"$E2E_DIR/out" 2>"$E2E_DIR/err" ||
            status=$?
        e2e_check "$what $json: status 1" 1 "$status"
        e2e_check "$what $json: nothing on stdout" "" "$(cat "$E2E_DIR/out")"
        e2e_check "$what $json: said in one line" 1 "$(wc -l <"$E2E_DIR/err")"
        e2e_check "$what $json: stderr holds '$text'" yes \
            "$(grep -qF -- "brennix: cannot read the traffic history: $history $text" "$E2E_DIR/err" &&
                echo yes || echo no)"
        e2e_check "$what $json: the file is unchanged" "$before" "$(sha256sum <"$history")"
    done
done
e2e_log "said: $(cat "$E2E_DIR/err")"
e2e_check "no log beside another program's database" no \
    "$([ -e "$history-wal" ] || [ -e "$history-journal" ] && echo yes || echo no)"
e2e_finish
