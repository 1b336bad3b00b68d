#!/usr/bin/env python3
"""Stands in for the web browser: runs the real one, relaying its DevTools pipe, and, once the file
QUORVENT_TEST_SLOW_GATE exists, holds back its answers to the commands to the browser itself of the method
QUORVENT_TEST_SLOW_METHOD until QUORVENT_TEST_SLOW_SECONDS have passed since the first of them came, as a browser
busy with something else would. The file of the gate's name with ".held" added is made when the first is held,
and with ".released" added once they have gone."""
import json
import os
import threading
import time

import devtools_relay

gate = os.environ["QUORVENT_TEST_SLOW_GATE"]
method = os.environ["QUORVENT_TEST_SLOW_METHOD"]
seconds = float(os.environ["QUORVENT_TEST_SLOW_SECONDS"])
_lock = threading.Lock()
_ids = set()
_until = [None]


def _release(messages):
    time.sleep(max(0.0, _until[0] - time.monotonic()))
    for message in messages:
        devtools_relay.answer(message)
    open(gate + ".released", "w").close()


def on_command(message):
    command = json.loads(message)
    if command.get("method") == method and "sessionId" not in command and os.path.exists(gate):
        with _lock:
            if _until[0] is None:
                _until[0] = time.monotonic() + seconds
                open(gate + ".held", "w").close()
            if time.monotonic() < _until[0]:
                _ids.add(command["id"])
    return True


def on_answer(message):
    # Answers only: the page's flood of events goes by unread.
    if not message.startswith(b'{"id":'):
        return True
    with _lock:
        held = json.loads(message).get("id") in _ids
    if held:
        threading.Thread(target=_release, args=([message],), daemon=True).start()
        return False
    return True


devtools_relay.run(on_command, on_answer)
