"""Runs the real web browser with the arguments the stand-in was given and relays its DevTools pipe (read on
descriptor 3, answered on 4), through the stand-in's hooks."""
import os
import subprocess
import sys
import threading

_answers = threading.Lock()


def _write_all(fd, data):
    while data:
        data = data[os.write(fd, data):]


def _messages(fd):
    pending = b""
    while True:
        chunk = os.read(fd, 1 << 16)
        if not chunk:
            return
        pending += chunk
        *whole, pending = pending.split(b"\0")
        yield from whole


def answer(message):
    """Sends a message to the program, as if the browser had."""
    with _answers:
        _write_all(4, message + b"\0")


def run(on_command, on_answer=lambda message: None):
    """Relays until the program closes the pipe. on_command(message) says whether the browser gets the command;
    on_answer(message) sees each of the browser's messages before the program does, and holds it back when it
    says False (it may send it later with answer())."""
    browser_in_r, browser_in_w = os.pipe()
    browser_out_r, browser_out_w = os.pipe()

    def browser_pipe():
        commands, replies = os.dup(browser_in_r), os.dup(browser_out_w)
        os.dup2(commands, 3)
        os.dup2(replies, 4)

    def relay_answers():
        for message in _messages(browser_out_r):
            if on_answer(message) is not False:
                answer(message)

    browser = subprocess.Popen(["chromium"] + sys.argv[1:], preexec_fn=browser_pipe, close_fds=False)
    os.close(browser_in_r)
    os.close(browser_out_w)
    threading.Thread(target=relay_answers, daemon=True).start()
    for message in _messages(3):
        if on_command(message):
            _write_all(browser_in_w, message + b"\0")
    os.close(browser_in_w)
    browser.wait()
