#!/usr/bin/env python3
"""Run on a display from xvfb-display.sh: a client that has connected but not yet sent its setup
request (a program descheduled between the two) keeps its connection when the server's only
other client leaves. A server that resets on its last client's leaving drops it."""
import os
import socket
import struct
import subprocess
import sys


def main():
    number = os.environ["DISPLAY"].lstrip(":").split(".")[0]
    entries = subprocess.run(["xauth", "list", os.environ["DISPLAY"]], capture_output=True, text=True,
                             check=True).stdout.split()
    assert "MIT-MAGIC-COOKIE-1" in entries, f"no cookie for the display: {entries}"
    cookie = bytes.fromhex(entries[entries.index("MIT-MAGIC-COOKIE-1") + 1])
    waiting = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    waiting.connect(f"/tmp/.X11-unix/X{number}")
    # Another client comes and goes, the last one running, while this one has not spoken yet.
    subprocess.run(["xdpyinfo"], stdout=subprocess.DEVNULL, check=True)
    name = b"MIT-MAGIC-COOKIE-1"
    pad = lambda b: b + bytes(-len(b) % 4)
    try:
        waiting.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, len(name), len(cookie)) + pad(name) + pad(cookie))
        status = waiting.recv(1)
    except OSError as e:
        status = repr(e).encode()
    assert status == b"\x01", f"the waiting client was dropped or refused: {status!r}"
    print("the waiting client was accepted after the other client left")


if __name__ == "__main__":
    sys.exit(main())
