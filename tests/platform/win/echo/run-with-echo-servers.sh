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

source "$here/echo-services.sh"
echo_services_start "$work"
server=$ECHO_SERVICES
for name in plain secure untrusted refused; do
    port_variable="ECHO_${name^^}"
    export "BRENNIX_TEST_ECHO_${name^^}=${!port_variable}"
done
# Wine maps the root of the file system to drive Z:.
export BRENNIX_TEST_ECHO_AUTHORITY="Z:${work//\//\\}\\ca.der"
# The services are local: no proxy of the machine's environment may stand between.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY
sh "$here/../../../support/wine-on-xvfb.sh" "$program" "${@:2}"
