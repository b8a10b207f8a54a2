# The echo services of echo_servers.py with a test certificate authority, for the tests of
# the external-address lookup (sourced).
#   echo_services_start FOLDER [COMMAND...]
# makes in FOLDER a test authority (ca.pem, ca.der) and two certificates for "localhost"
# (server.pem from that authority, untrusted.pem self-signed), starts the services (under
# COMMAND when given, e.g. "ip netns exec NAME") and waits until they listen. Sets
# ECHO_SERVICES (the services' process) and one variable per service with its port:
# ECHO_PLAIN, ECHO_SECURE, ECHO_UNTRUSTED and ECHO_REFUSED (nothing listens there).
echo_services_start() {
    local work="$1" names="subjectAltName=DNS:localhost,IP:127.0.0.1" name port
    shift
    echo_quiet() { "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; "$@"; }; }
    echo_quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 \
        -subj "/CN=Brennix Test Authority" -addext "basicConstraints=critical,CA:TRUE" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" -keyout "$work/ca.key" -out "$work/ca.pem"
    echo_quiet openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
        -keyout "$work/server.key" -out "$work/server.csr"
    printf '%s\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n' "$names" \
        >"$work/server.ext"
    echo_quiet openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" \
        -CAkey "$work/ca.key" -CAcreateserial -days 2 -extfile "$work/server.ext" \
        -out "$work/server.pem"
    echo_quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" \
        -addext "$names" -keyout "$work/untrusted.key" -out "$work/untrusted.pem"
    echo_quiet openssl x509 -in "$work/ca.pem" -outform DER -out "$work/ca.der"

    "$@" python3 "$(dirname "${BASH_SOURCE[0]}")/echo_servers.py" "$work/server.pem" \
        "$work/server.key" "$work/untrusted.pem" "$work/untrusted.key" "$work/ports" &
    ECHO_SERVICES=$!
    for _ in $(seq 100); do
        [ -f "$work/ports" ] && break
        kill -0 "$ECHO_SERVICES" 2>/dev/null || { echo "the echo services did not start" >&2; return 1; }
        sleep 0.1
    done
    [ -f "$work/ports" ] || { echo "the echo services did not start in time" >&2; return 1; }
    while IFS='=' read -r name port; do
        printf -v "ECHO_${name^^}" '%s' "$port"
    done <"$work/ports"
}
