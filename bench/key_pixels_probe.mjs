// The X probe of the window benches (bench/key_pixels.cpp, built beside the program as
// <build>/bench/key_pixels).
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";

// Whether `command` names a program on PATH (kitty, the yardstick, need not be installed).
export function onPath(command) {
  return (process.env.PATH ?? "").split(":").some((dir) => dir && existsSync(join(dir, command)));
}

// `ask` sends one command and answers its reply line (an "error" reply throws), `next` waits for
// a further line.
export function xProbe() {
  const path = process.env.QUORVANE_KEY_PIXELS ?? join(process.env.QUORVANE_BIN_DIR ?? "", "..", "bench", "key_pixels");
  const child = spawn(path, [], { stdio: ["pipe", "pipe", "inherit"] });
  const lines = [];
  const waiting = [];
  let rest = "";
  child.stdout.on("data", (data) => {
    rest += data;
    for (let end = rest.indexOf("\n"); end !== -1; end = rest.indexOf("\n")) {
      const text = rest.slice(0, end);
      rest = rest.slice(end + 1);
      if (waiting.length) waiting.shift()(text);
      else lines.push(text);
    }
  });
  const ended = new Promise((resolve) => child.on("exit", resolve));
  const next = async () => {
    const reply = lines.length
      ? lines.shift()
      : await Promise.race([
          new Promise((resolve) => waiting.push(resolve)),
          ended.then((code) => {
            throw new Error(`the X probe ${path} ended (${code})`);
          }),
        ]);
    if (reply.startsWith("error")) throw new Error(`X probe: ${reply}`);
    return reply;
  };
  const ask = (command) => {
    child.stdin.write(`${command}\n`);
    return next();
  };
  return { ask, next, close: () => child.stdin.end() };
}
