#!/bin/sh
# Stands in for the web browser: the real one, asking the proxy that QUORVENT_TEST_PROXY names for everything it
# would reach on the network.
exec chromium "$@" "--proxy-server=$QUORVENT_TEST_PROXY"
