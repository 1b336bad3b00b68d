#!/usr/bin/env python3
"""Stands in for the web browser: runs the real one, relaying its DevTools pipe, and holds back its answer to
each screencast start after the first until a frame has come after it (or five seconds have passed), as the browser
does when the page is slow to answer."""
import json
import threading

import devtools_relay

_lock = threading.Lock()
_starts = {}
_held = []
_seen_first = [False]


def _release():
    with _lock:
        held = list(_held)
        _held.clear()
    for message in held:
        devtools_relay.answer(message)


def on_command(message):
    command = json.loads(message)
    if command.get("method") == "Page.startScreencast":
        with _lock:
            if _seen_first[0]:
                _starts[command["id"]] = command.get("sessionId")
            _seen_first[0] = True
    return True


def on_answer(message):
    reply = json.loads(message)
    with _lock:
        if "id" in reply and _starts.get(reply["id"], False) == reply.get("sessionId"):
            del _starts[reply["id"]]
            _held.append(message)
            threading.Timer(5.0, _release).start()
            return False
    if reply.get("method") == "Page.screencastFrame":
        devtools_relay.answer(message)
        _release()
        return False
    return True


devtools_relay.run(on_command, on_answer)
