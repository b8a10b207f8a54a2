#!/usr/bin/env python3
"""Echo services for the external-address lookup's tests, all on 127.0.0.1.

echo_servers.py CERT KEY UNTRUSTED_CERT UNTRUSTED_KEY PORTS_FILE

Serves plain HTTP, HTTPS with CERT, and HTTPS with UNTRUSTED_CERT, each with the paths
  /          the address "203.0.113.7" and a line feed
  /endless   digits without end (no length; the answer ends only when the client leaves)
  /missing   404
  /silent    accepts and never answers
  /headers   a status line and then header lines of 64 KB without end
  /stalled   the start of an answer, "203.0.113.7" and a line feed, then nothing
  /hangups   how many /headers answers ended because the client hung up, and a line feed
and writes "name=port" lines to PORTS_FILE once all listen: plain, secure, untrusted, and
refused (a port that was free a moment ago, where nothing listens). Runs until killed.
"""
import http.server
import os
import socket
import ssl
import sys
import threading
import time


hangups = 0
hangups_lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path == "/":
            body = b"203.0.113.7\n"
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif self.path == "/endless":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.end_headers()
            chunk = b"0123456789" * 6554
            try:
                while True:
                    self.wfile.write(chunk)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                pass
        elif self.path == "/headers":
            self.wfile.write(b"HTTP/1.0 200 OK\r\n")
            line = b"X-Flood: " + b"a" * 65536 + b"\r\n"
            try:
                while True:
                    self.wfile.write(line)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                global hangups
                with hangups_lock:
                    hangups += 1
        elif self.path == "/hangups":
            with hangups_lock:
                body = f"{hangups}\n".encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif self.path == "/stalled":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"203.0.113.7\n")
            self.wfile.flush()
            time.sleep(60)
        elif self.path == "/silent":
            time.sleep(60)
        else:
            self.send_error(404)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def serve(context=None):
    server = Server(("127.0.0.1", 0), Handler)
    if context is not None:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def tls(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def main():
    cert, key, untrusted_cert, untrusted_key, ports_file = sys.argv[1:6]
    ports = {
        "plain": serve(),
        "secure": serve(tls(cert, key)),
        "untrusted": serve(tls(untrusted_cert, untrusted_key)),
    }
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    ports["refused"] = probe.getsockname()[1]
    probe.close()
    with open(ports_file + ".part", "w") as out:
        for name, port in ports.items():
            out.write(f"{name}={port}\n")
    os.rename(ports_file + ".part", ports_file)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
