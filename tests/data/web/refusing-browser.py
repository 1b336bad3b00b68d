#!/usr/bin/env python3
"""Stands in for the web browser: runs the real one with the arguments it was given and relays its DevTools
pipe (read on descriptor 3, answered on 4), answering the first QUORVENT_TEST_REFUSED_CASTS screencast starts
itself with the error the browser gives for a document it is replacing."""
import json
import os
import subprocess
import sys
import threading

refusals = int(os.environ.get("QUORVENT_TEST_REFUSED_CASTS", "1"))
browser_in_r, browser_in_w = os.pipe()
browser_out_r, browser_out_w = os.pipe()
answers = threading.Lock()


def browser_pipe():
    commands, replies = os.dup(browser_in_r), os.dup(browser_out_w)
    os.dup2(commands, 3)
    os.dup2(replies, 4)


def answer(message):
    with answers:
        data = message + b"\0"
        while data:
            data = data[os.write(4, data):]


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
        answer(message)


browser = subprocess.Popen(["chromium"] + sys.argv[1:], preexec_fn=browser_pipe, close_fds=False)
os.close(browser_in_r)
os.close(browser_out_w)
threading.Thread(target=relay_answers, daemon=True).start()
for message in messages(3):
    command = json.loads(message)
    if refusals > 0 and command.get("method") == "Page.startScreencast":
        refusals -= 1
        refusal = {"id": command["id"], "error": {"code": -32000, "message": "Not attached to an active page"}}
        if "sessionId" in command:
            refusal["sessionId"] = command["sessionId"]
        answer(json.dumps(refusal).encode())
        continue
    data = message + b"\0"
    while data:
        data = data[os.write(browser_in_w, data):]
os.close(browser_in_w)
browser.wait()
