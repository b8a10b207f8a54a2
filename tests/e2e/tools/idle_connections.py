#!/usr/bin/env python3
"""idle_connections.py SOCKET COUNT READY_FILE

Opens up to COUNT connections to the Unix socket SOCKET and keeps them open without a word,
writes how many it opened to READY_FILE, and holds them until killed.
"""
import os
import resource
import socket
import sys
import time


def main():
    path, count, ready = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    held = []
    for _ in range(count):
        client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        client.settimeout(0.5)
        try:
            client.connect(path)
        except OSError:
            client.close()
            continue
        held.append(client)
    with open(ready + ".part", "w") as out:
        out.write(f"{len(held)}\n")
    os.rename(ready + ".part", ready)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
