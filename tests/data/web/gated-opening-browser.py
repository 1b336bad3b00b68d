#!/usr/bin/env python3
"""Stands in for the web browser: runs the real one, relaying its DevTools pipe, and holds back the answer to
the first Fetch.enable of a page's session (the last step of its preparation) until the file QUORVENT_TEST_OPENING_GATE
exists; the file of that name with ".asked" added is made once the command came."""
import json
import os
import time

import devtools_relay

gate = os.environ["QUORVENT_TEST_OPENING_GATE"]
held = {"id": None, "asked": False}


def on_command(message):
    command = json.loads(message)
    if not held["asked"] and command.get("method") == "Fetch.enable" and "sessionId" in command:
        held["asked"] = True
        held["id"] = command["id"]
        open(gate + ".asked", "w").close()
    return True


def on_answer(message):
    if held["id"] is not None and json.loads(message).get("id") == held["id"]:
        while not os.path.exists(gate):
            time.sleep(0.01)
        held["id"] = None


devtools_relay.run(on_command, on_answer)
