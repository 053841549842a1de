// Key echo while output streams: a key typed every 50 ms into a pane's shell, timed from the key
// to the terminal parsing its echo (the first parsed after it that answered no earlier key), with
// nothing streaming, while `cat` of a large file streams
// in the same pane, and in another pane while four panes stream. Each round measures two flow
// windows in the same program, alternating which goes first: the paced one, which the page turns
// on by reporting its measured pace (two frames of it while keys come during a stream, 2 MiB
// otherwise), and the fixed 2 MiB window (the page reports no pace). Each stream must outlast the
// typing, or the rest of its case is measured idle: a case says how many of its streams ended
// before the typing did. Run under Xvfb against a Release build:
//   QUORVANE_BIN_DIR=build-rel/bin xvfb-run -a -s '-screen 0 1920x1080x24' node bench/key_echo.mjs [megabytes, default 500] [rounds, default 3] [seconds typed, default 8]
import { readdirSync, readFileSync } from "node:fs";
import { makeHome } from "../app/tests/e2e/driver.mjs";
import { bigFile, load, median, panesScript, percentile, splitInto, startWindow } from "./window_bench.mjs";

const megabytes = Number(process.argv[2] ?? 500);
const rounds = Number(process.argv[3] ?? 3);
const typeMs = Number(process.argv[4] ?? 8) * 1000;
const everyMs = 50;
const home = makeHome();
const { file } = bigFile(home, megabytes);

// In the page: types "`" into pane `typing` every `every` ms for `duration` ms while the panes
// `streamers` run `command`, and answers once typing ends. The streams are then stopped from
// outside (see stopStreams), and `collect` answers each key's echo time (null when its echo never
// came) once every echo and every stream's end has been parsed.
const measure = `
  const [typing, streamers, command, duration, every, measuredPace] = arguments;
  const panes = ${panesScript};
  const paced = panes.map((p) => p.controller.reportPace);
  for (const p of panes) p.controller.reportPace = measuredPace;
  const h = panes[typing];
  const write = h.terminal.write;
  const typed = [];
  const echoes = [];
  const count = (data) => {
    let n = 0;
    if (typeof data === 'string') n = data.split('\`').length - 1;
    else for (let i = data.indexOf(96); i !== -1; i = data.indexOf(96, i + 1)) n++;
    return n;
  };
  // Each echo parsed answers the earliest key typed and not yet answered. In the streaming pane a
  // key shows more than once: the tty echoes it while the stream runs, then the shell's line editor
  // draws the keys typed ahead again at its prompt. Such a redraw answers no key, while a count of
  // echoes by their place in the output would give it to keys not yet typed, and those keys' own
  // echoes to later ones, until the last keys typed had none.
  let answered = 0;
  const echoed = (n) => {
    const now = performance.now();
    for (let i = 0; i < n && answered < typed.length; i++, answered++) echoes[answered] = now - typed[answered];
  };
  h.terminal.write = (data, cb) => {
    const n = count(data);
    return write.call(h.terminal, data, () => {
      echoed(n);
      if (cb) cb();
    });
  };
  // Echoes in output the pane skips, as it could never be seen, count as parsed when skipped.
  const skip = h.controller.skip;
  const plan = skip.plan;
  skip.plan = (chunks, ...rest) => {
    const result = plan.call(skip, chunks, ...rest);
    if (result.skipped > 0) {
      let n = 0;
      for (const c of chunks) n += count(c);
      for (const p of result.pieces) n -= count(p);
      echoed(n);
    }
    return result;
  };
  const ended = new Set();
  const marks = streamers.map((i) => panes[i].terminal.parser.registerOscHandler(133, (payload) => {
    if (payload.startsWith('D')) ended.add(i);
    return false;
  }));
  for (const i of streamers) panes[i].controller.send(command + '\\r');
  window.__keyEcho = { typed, echoes, ended, streamers, finish: () => {
    h.terminal.write = write;
    skip.plan = plan;
    panes.forEach((p, i) => (p.controller.reportPace = paced[i]));
    for (const m of marks) m.dispose();
    // The typed keys wait at the prompt: take them back.
    h.controller.send('\\x15');
  } };
  // Typing starts once the streams are under way.
  setTimeout(() => {
    const started = performance.now();
    const timer = setInterval(() => {
      if (performance.now() - started >= duration) {
        clearInterval(timer);
        // A stream that ended while keys were typed leaves the rest of its case idle.
        done({ cols: h.terminal.cols, rows: h.terminal.rows, early: ended.size });
        return;
      }
      typed.push(performance.now());
      h.terminal.input('\`', true);
    }, every);
  }, streamers.length ? 1000 : 0);`;

const collect = `
  const { typed, echoes, ended, streamers, finish } = window.__keyEcho;
  const deadline = performance.now() + 60000;
  const wait = setInterval(() => {
    const complete = echoes.filter((e) => e !== undefined).length >= typed.length && ended.size === streamers.length;
    if (complete || performance.now() > deadline) {
      clearInterval(wait);
      finish();
      delete window.__keyEcho;
      done(typed.map((_, k) => echoes[k] ?? null));
    }
  }, 50);`;

// Ends the streaming `cat`s by their pids, found among the program's descendants by their exact
// command line. An interrupt typed into the pane would flush the tty's queues, and with them the
// echoes of keys not yet read from it.
function stopStreams(s, command) {
  const all = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      const args = readFileSync(`/proc/${entry}/cmdline`, "utf8").split("\0").filter(Boolean).join(" ");
      all.push({ pid: Number(entry), parent, args });
    } catch {
      // Gone meanwhile.
    }
  }
  const walk = (pid) => {
    for (const p of all.filter((q) => q.parent === pid)) {
      if (p.args === command) {
        try {
          process.kill(p.pid, "SIGTERM");
        } catch {
          // Ended meanwhile.
        }
      } else walk(p.pid);
    }
  };
  walk(s.driver.pid);
}

const s = await startWindow(home);
try {
  await splitInto(s, 5);
  const cases = {
    idle: { typing: 0, streamers: [] },
    "same pane": { typing: 0, streamers: [0] },
    "other pane, 4 streaming": { typing: 0, streamers: [1, 2, 3, 4] },
  };
  const windows = ["paced", "fixed 2 MiB"];
  const results = {};
  let grid;
  for (let round = 0; round < rounds; round++) {
    const order = round % 2 ? [...windows].reverse() : windows;
    for (const w of order) {
      for (const [name, c] of Object.entries(cases)) {
        const before = load();
        grid = await s.run(measure, c.typing, c.streamers, `cat ${file}`, typeMs, everyMs, w === "paced");
        stopStreams(s, `cat ${file}`);
        const echoes = await s.run(collect);
        const key = `${name}, ${w}`;
        results[key] ??= { echoes: [], lost: 0, early: 0, loads: [] };
        results[key].early += grid.early;
        for (const e of echoes) {
          if (e === null) results[key].lost++;
          else results[key].echoes.push(e);
        }
        results[key].loads.push(before, load());
        // The streams' pieces still owed drain before the next case.
        await new Promise((resolve) => setTimeout(resolve, 1000));
      }
    }
  }
  console.log(`key -> echo parsed in the page, a key every ${everyMs} ms for ${typeMs / 1000} s, cat of ${megabytes} MiB, typing pane ${grid.cols}x${grid.rows} cells, ${rounds} alternating rounds (ms):`);
  for (const [name, r] of Object.entries(results)) {
    const loads = `load ${Math.min(...r.loads).toFixed(0)}-${Math.max(...r.loads).toFixed(0)}`;
    console.log(
      `  ${name.padEnd(36)} median ${median(r.echoes).toFixed(0).padStart(5)}  p90 ${percentile(r.echoes, 90).toFixed(0).padStart(5)}  ` +
        `max ${Math.max(...r.echoes).toFixed(0).padStart(5)}  keys ${r.echoes.length}${r.lost ? `, ${r.lost} without echo` : ""}` +
          `${r.early ? `, ${r.early} streams ended before the typing (a larger file measures them)` : ""}  (${loads})`,
    );
  }
} catch (error) {
  console.error(s.log().slice(-20000));
  throw error;
} finally {
  await s.close();
  home.remove();
}
