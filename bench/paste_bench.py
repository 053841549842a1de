#!/usr/bin/env python3
"""Time from a pasted command of SIZE KB to its output file being complete, in a shell with the
shipped integration against the same shell bare, rounds alternating, in real pseudo-terminals.

    bench/paste_bench.py [--rounds N] [--kb SIZE] [--integration DIR] bash zsh fish

bash and zsh get a heredoc (cat > FILE <<'EOF' ... EOF); fish, which has none, a quoted multi-line
word given to printf. The paste is bracketed, as the window sends it, and ends with Enter.
"""
import argparse
import os
import pty
import select
import shutil
import statistics
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
integration = os.path.join(here, "..", "session", "integration")


def command_line(shell, body, out):
    if shell == "fish":
        return "printf %%s '%s' > %s" % (body, out)
    return "cat > %s <<'EOF'\n%sEOF" % (out, body)


def argv_of(shell, integrated, home):
    if shell == "bash":
        return ["bash", "--rcfile", os.path.join(integration, "quorvane.bash"), "-i"] if integrated else ["bash", "--norc", "-i"]
    if shell == "zsh":
        return ["zsh", "-i"] if integrated else ["zsh", "-f", "-i"]
    script = os.path.join(integration, "quorvane.fish")
    return ["fish", "--no-config", "-i"] + (["--init-command", "source '%s'" % script] if integrated else [])


def one_run(shell, integrated, body, folder, limit):
    out = os.path.join(folder, "out.txt")
    if os.path.exists(out):
        os.unlink(out)
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    with open(os.path.join(home, ".zshrc"), "w") as rc:
        rc.write("source '%s'\n" % os.path.join(integration, "quorvane.zsh"))
    env = dict(os.environ, HOME=home, ZDOTDIR=home, PS1="$ ", HISTFILE="/dev/null", TERM="xterm-256color")
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execvpe(shell, argv_of(shell, integrated, home), env)

    def read_some(wait):
        ready, _, _ = select.select([fd], [], [], wait)
        if ready:
            try:
                return os.read(fd, 65536)
            except OSError:
                return None
        return b""

    # The prompt: output goes quiet for half a second.
    quiet_since = time.monotonic()
    start = time.monotonic()
    while time.monotonic() - quiet_since < 0.5 and time.monotonic() - start < 30:
        if read_some(0.05):
            quiet_since = time.monotonic()
    data = ("\x1b[200~" + command_line(shell, body, out) + "\x1b[201~\r").encode()
    os.set_blocking(fd, False)
    began = time.monotonic()
    elapsed = None
    while time.monotonic() - began < limit:
        if data:
            try:
                written = os.write(fd, data[:16384])
                data = data[written:]
            except BlockingIOError:
                pass
        if read_some(0.01) is None:
            break
        if not data and os.path.exists(out) and os.path.getsize(out) >= len(body):
            elapsed = time.monotonic() - began
            break
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    os.close(fd)
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--kb", type=int, default=500)
    parser.add_argument("--limit", type=float, default=300, help="seconds before a run counts as hung")
    parser.add_argument("--integration", help="the folder of the integration scripts (default: this tree's)")
    parser.add_argument("shells", nargs="+")
    args = parser.parse_args()
    global integration
    if args.integration:
        integration = args.integration
    line = "line %07d of the pasted text; a b c d e f g h i j k l m n o\n"
    body = "".join(line % i for i in range(args.kb * 1024 // len(line % 0) + 1))
    print("load %s, %d KB, %d rounds" % (" ".join("%.1f" % x for x in os.getloadavg()), len(body) // 1024, args.rounds))
    for shell in args.shells:
        if not shutil.which(shell):
            print("%s: not installed" % shell)
            continue
        times = {False: [], True: []}
        with tempfile.TemporaryDirectory() as folder:
            for _ in range(args.rounds):
                for integrated in (False, True):
                    times[integrated].append(one_run(shell, integrated, body, folder, args.limit))
        def shown(values):
            done = [v for v in values if v is not None]
            hung = len(values) - len(done)
            text = "median %.2f s (%s)" % (statistics.median(done), ", ".join("%.2f" % v for v in done)) if done else "none finished"
            return text + (", %d over %d s" % (hung, args.limit) if hung else "")
        print("%s bare: %s" % (shell, shown(times[False])))
        print("%s integrated: %s" % (shell, shown(times[True])))
    print("load %s" % " ".join("%.1f" % x for x in os.getloadavg()))


if __name__ == "__main__":
    sys.exit(main())
