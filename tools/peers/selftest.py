"""What the stand-ins' self-tests share: a stand-in run as a process of its own on a free port."""
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def start(script, arguments, folder, stderr=subprocess.DEVNULL):
    """Starts the stand-in script (beside this file) with the arguments and a ready file in folder,
    and waits (20 s at most) until it names its port. The process and the port."""
    ready = os.path.join(folder, "ready.json")
    proc = subprocess.Popen([sys.executable, os.path.join(HERE, script), *arguments, "--ready-file", ready],
                            stdout=subprocess.DEVNULL, stderr=stderr)
    for _ in range(400):
        if os.path.exists(ready):
            break
        time.sleep(0.05)
    with open(ready) as f:
        return proc, json.load(f)["port"]


def stop(proc):
    """Ends a stand-in started with start."""
    proc.terminate()
    proc.wait(5)
