#!/usr/bin/env bash
# run-with-echo-servers.sh TEST.exe: makes a test certificate authority and two server
# certificates for "localhost" (one from that authority, one self-signed), starts the echo
# services of echo_servers.py with them and runs the Windows test program under wine with
# their ports and the authority's certificate (DER, as a Windows path) in its environment.
# The program itself makes the system trust that authority for as long as it runs.
set -euo pipefail
program="${1:?usage: $0 TEST.exe}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../../support/skip.sh"
for tool in openssl python3; do
    command -v "$tool" >/dev/null || skip_test "$tool is not installed"
done
work=$(mktemp -d)
server=""
finish() {
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

names="subjectAltName=DNS:localhost,IP:127.0.0.1"
quiet() { "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; "$@"; }; }
quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Brennix Test Authority" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$work/ca.key" -out "$work/ca.pem"
quiet openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
    -keyout "$work/server.key" -out "$work/server.csr"
printf '%s\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n' "$names" >"$work/server.ext"
quiet openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" \
    -CAcreateserial -days 2 -extfile "$work/server.ext" -out "$work/server.pem"
quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" -addext "$names" \
    -keyout "$work/untrusted.key" -out "$work/untrusted.pem"
quiet openssl x509 -in "$work/ca.pem" -outform DER -out "$work/ca.der"

python3 "$here/echo_servers.py" "$work/server.pem" "$work/server.key" \
    "$work/untrusted.pem" "$work/untrusted.key" "$work/ports" &
server=$!
for _ in $(seq 100); do
    [ -f "$work/ports" ] && break
    kill -0 "$server" 2>/dev/null || { echo "the echo services did not start" >&2; exit 1; }
    sleep 0.1
done
[ -f "$work/ports" ] || { echo "the echo services did not start in time" >&2; exit 1; }
while IFS='=' read -r name port; do
    export "BRENNIX_TEST_ECHO_${name^^}=$port"
done <"$work/ports"
# Wine maps the root of the file system to drive Z:.
export BRENNIX_TEST_ECHO_AUTHORITY="Z:${work//\//\\}\\ca.der"
# The services are local: no proxy of the machine's environment may stand between.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY
sh "$here/../../../support/wine-on-xvfb.sh" "$program" "${@:2}"
