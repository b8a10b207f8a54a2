#!/usr/bin/env python3
"""Holds a tap device open (so its link is up) and, on SIGUSR1, writes COUNT UDP frames of
SIZE payload bytes into it, as a guest behind the tap would send them: from SRC_IP to DST_IP,
to the tap's own hardware address. Prints "ready" once the device is open and "sent" after a
burst; runs until killed.

usage: tap_frames.py TAP SRC_IP DST_IP COUNT SIZE
"""
import fcntl
import os
import signal
import socket
import struct
import sys

TUNSETIFF = 0x400454CA
IFF_TAP = 0x0002
IFF_NO_PI = 0x1000


def checksum(data):
    total = sum(struct.unpack("!%dH" % (len(data) // 2), data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return ~total & 0xFFFF


def frame(tap_mac, src, dst, payload):
    udp = struct.pack("!HHHH", 40000, 9, 8 + len(payload), 0) + payload
    header = struct.pack("!BBHHHBBH4s4s", 0x45, 0, 20 + len(udp), 0, 0x4000, 64, 17, 0,
                         socket.inet_aton(src), socket.inet_aton(dst))
    header = header[:10] + struct.pack("!H", checksum(header)) + header[12:]
    return tap_mac + bytes.fromhex("02000000aa02") + b"\x08\x00" + header + udp


def main():
    name, src, dst, count, size = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
    tap = os.open("/dev/net/tun", os.O_RDWR)
    fcntl.ioctl(tap, TUNSETIFF, struct.pack("16sH", name.encode(), IFF_TAP | IFF_NO_PI))
    with open("/sys/class/net/%s/address" % name) as f:
        tap_mac = bytes.fromhex(f.read().strip().replace(":", ""))
    burst = frame(tap_mac, src, dst, b"x" * size)

    def send(*_):
        for _ in range(count):
            os.write(tap, burst)
        print("sent", flush=True)

    signal.signal(signal.SIGUSR1, send)
    print("ready", flush=True)
    while True:
        # Frames the host sends to the guest are read and dropped, so the queue never fills.
        try:
            os.read(tap, 65536)
        except InterruptedError:
            pass


main()
