"""A headless game under the automation driver, for the bench scripts: start it, send commands."""
import json, subprocess


def start_headless(game, data_dir, seed=7):
    """Starts `game --headless --driver`; returns the process and a send(command) -> answer function."""
    p = subprocess.Popen([game, "--headless", "--driver", "--data-dir", data_dir, "--seed", str(seed)],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def send(command):
        p.stdin.write(json.dumps(command) + "\n")
        p.stdin.flush()
        return json.loads(p.stdout.readline())

    return p, send
