#!/usr/bin/env python3
"""Stands in for the web browser: runs the real one, relaying its DevTools pipe, and answers the first
QUORVENT_TEST_REFUSED_CASTS screencast starts itself with the error the browser gives for a document it is
replacing."""
import json
import os

import devtools_relay

refusals = int(os.environ.get("QUORVENT_TEST_REFUSED_CASTS", "1"))


def on_command(message):
    global refusals
    command = json.loads(message)
    if refusals > 0 and command.get("method") == "Page.startScreencast":
        refusals -= 1
        refusal = {"id": command["id"], "error": {"code": -32000, "message": "Not attached to an active page"}}
        if "sessionId" in command:
            refusal["sessionId"] = command["sessionId"]
        devtools_relay.answer(json.dumps(refusal).encode())
        return False
    return True


devtools_relay.run(on_command)
