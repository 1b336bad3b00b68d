#!/usr/bin/env python3
"""Stands in for the web browser: runs the real one with the arguments it was given and relays its DevTools
pipe (read on descriptor 3, answered on 4), holding back the answer to the first Fetch.enable (the last step of
a page's preparation) until the file QUORVENT_TEST_OPENING_GATE exists; the file of that name with ".asked"
added is made once the command came."""
import json
import os
import subprocess
import sys
import threading
import time

gate = os.environ["QUORVENT_TEST_OPENING_GATE"]
held = {"id": None}
browser_in_r, browser_in_w = os.pipe()
browser_out_r, browser_out_w = os.pipe()


def browser_pipe():
    commands, replies = os.dup(browser_in_r), os.dup(browser_out_w)
    os.dup2(commands, 3)
    os.dup2(replies, 4)


def write_all(fd, data):
    while data:
        data = data[os.write(fd, data):]


def messages(fd):
    pending = b""
    while True:
        chunk = os.read(fd, 1 << 16)
        if not chunk:
            return
        pending += chunk
        *whole, pending = pending.split(b"\0")
        yield from whole


def relay_answers():
    for message in messages(browser_out_r):
        if held["id"] is not None and json.loads(message).get("id") == held["id"]:
            while not os.path.exists(gate):
                time.sleep(0.01)
            held["id"] = None
        write_all(4, message + b"\0")


browser = subprocess.Popen(["chromium"] + sys.argv[1:], preexec_fn=browser_pipe, close_fds=False)
os.close(browser_in_r)
os.close(browser_out_w)
threading.Thread(target=relay_answers, daemon=True).start()
asked = False
for message in messages(3):
    command = json.loads(message)
    if not asked and command.get("method") == "Fetch.enable":
        asked = True
        held["id"] = command["id"]
        open(gate + ".asked", "w").close()
    write_all(browser_in_w, message + b"\0")
os.close(browser_in_w)
browser.wait()
