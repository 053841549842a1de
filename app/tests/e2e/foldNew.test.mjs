// The two ends of a fold in the real window: the new-fold dialog prepares a folder of files,
// sets the agents up and creates the fold with a pane per member started by the memory tool; Try
// on the fold's merged work types the planned command into a "try:" tab. On the way: the goal
// typed at once is kept whole, the members' sidebar rows carry their badges, the window its icon.
// The agents and python3 are fakes on PATH that log how they were started.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { inflateSync } from "node:zlib";
import { makeHome, waitFor } from "./driver.mjs";
import { serveAsMember } from "./memberServer.mjs";
import { click, closeAndRemove, find, runCommand, sql, startAtPrompt } from "./panes.mjs";

// A program that logs its arguments, folder and fold variables; an agent then waits for input.
function fake(log, name, waits) {
  return `#!${process.execPath}
const fs = require("node:fs");
const env = Object.fromEntries(Object.entries(process.env).filter(([k]) => k.startsWith("QUORVANE_FOLD_") || k === "QUORVANE_AGENT"));
fs.appendFileSync(${JSON.stringify(log)}, JSON.stringify({ name: ${JSON.stringify(name)}, argv: process.argv.slice(2), cwd: process.cwd(), env }) + "\\n");
${waits ? 'process.stdout.write("fake-agent> "); process.stdin.resume();' : ""}
`;
}

// A package manager whose build writes the tile's main.js, and fails where a file FAIL lies.
function fakePackageManager(log) {
  return `#!${process.execPath}
const fs = require("node:fs");
const argv = process.argv.slice(2);
fs.appendFileSync(${JSON.stringify(log)}, JSON.stringify({ argv, cwd: process.cwd() }) + "\\n");
if (argv[0] === "run" && argv[1] === "build") {
  if (fs.existsSync("FAIL")) process.exit(1);
  fs.writeFileSync("main.js", "export default function () {}\\n");
}
`;
}

function readLog(file) {
  if (!existsSync(file)) return [];
  return readFileSync(file, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
}

const plain = (text) => text.replace(/[\u2068\u2069]/g, "");

// The RGBA pixels of an 8-bit RGBA PNG as [width, height, ...ARGB numbers], the form of the X
// window property _NET_WM_ICON.
function pngPixels(file) {
  const chunks = [];
  let width = 0;
  let height = 0;
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const kind = file.toString("latin1", at + 4, at + 8);
    const data = file.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      assert.deepEqual([...data.subarray(8, 13)], [8, 6, 0, 0, 0], "an 8-bit RGBA PNG");
    }
    if (kind === "IDAT") chunks.push(data);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const row = width * 4;
  const out = Buffer.alloc(row * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (row + 1)];
    for (let x = 0; x < row; x++) {
      const value = raw[y * (row + 1) + 1 + x];
      const a = x >= 4 ? out[y * row + x - 4] : 0;
      const b = y > 0 ? out[(y - 1) * row + x] : 0;
      const c = x >= 4 && y > 0 ? out[(y - 1) * row + x - 4] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      out[y * row + x] = (value + predicted) & 0xff;
    }
  }
  const argb = [];
  for (let i = 0; i < out.length; i += 4) argb.push(((out[i + 3] << 24) | (out[i] << 16) | (out[i + 1] << 8) | out[i + 2]) >>> 0);
  return [width, height, ...argb];
}

// The _NET_WM_ICON numbers of the program's window on this test's X display.
function windowIcon() {
  const tree = execFileSync("xwininfo", ["-root", "-tree"], { encoding: "utf8" });
  const ids = [...tree.matchAll(/^\s*(0x[0-9a-f]+) "Quorvane"/gm)].map((m) => m[1]);
  assert.ok(ids.length > 0, "the window is on the display");
  for (const id of ids) {
    const out = execFileSync("xprop", ["-id", id, "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"], { encoding: "utf8" });
    const at = out.indexOf("=");
    if (at >= 0 && !out.includes("not found")) return out.slice(at + 1).split(",").map((n) => Number(n.trim()));
  }
  return null;
}

test("a fold made in the new-fold dialog, its members started, and its work tried", async (t) => {
  const home = makeHome();
  const fakeBin = join(home.root, "fake-bin");
  mkdirSync(fakeBin);
  const log = join(home.root, "started.jsonl");
  writeFileSync(join(fakeBin, "claude"), fake(log, "claude", true));
  writeFileSync(join(fakeBin, "codex"), fake(log, "codex", true));
  writeFileSync(join(fakeBin, "python3"), fake(log, "python3", false));
  const builds = join(home.root, "npm.jsonl");
  writeFileSync(join(fakeBin, "npm"), fakePackageManager(builds));
  for (const f of ["claude", "codex", "python3", "npm"]) chmodSync(join(fakeBin, f), 0o755);
  // The login shell resets PATH from /etc/profile; the user's profile puts the fakes first again.
  writeFileSync(join(home.env.HOME, ".bash_profile"), `export PATH='${fakeBin}':"$PATH"\n`);
  // Both agents have been used here (their folders exist) but know nothing of the memory tool.
  for (const dir of [".codex", ".claude"]) mkdirSync(join(home.env.HOME, dir));
  writeFileSync(join(home.env.HOME, ".gitconfig"), "[user]\n\tname = Fold E2E\n\temail = fold@e2e.invalid\n");
  const env = { ...process.env, ...home.env, PATH: `${fakeBin}:${process.env.PATH}`, ASAN_OPTIONS: "detect_leaks=0" };
  const git = (dir, ...args) => execFileSync("git", ["-C", dir, ...args], { env, encoding: "utf8" }).trim();

  // A folder with files but no repository.
  const project = join(home.root, "site");
  mkdirSync(project);
  writeFileSync(join(project, "index.html"), "<p>hello</p>\n");
  writeFileSync(join(project, "notes.txt"), "notes\n");

  const s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash", PATH: env.PATH } });
  t.after(() => closeAndRemove(s, home));
  await runCommand(s, `cd '${project}'`);
  const invoke = async (cmd, args) => {
    const r = await s.invoke(cmd, args);
    assert.ok(r.ok, `${cmd}: ${JSON.stringify(r.error)}`);
    return r.value;
  };
  // Clicks once the element is there; a view that is re-created meanwhile is waited for.
  const press = (css) => waitFor(async () => {
    await click(s, css);
    return true;
  }, 10000, css);
  const exists = (css) => s.run(`done(!!document.querySelector(arguments[0]))`, css);
  const typeInto = async (css, text) =>
    s.call("POST", `/element/${await find(s, css)}/value`, { text });

  // The goal is typed the moment the dialog shows, while it still looks for the repository and
  // the agents; none of what they re-render may lose a character of it.
  const goal = "Add a greeting route that says hello now";
  await s.run("window.dispatchEvent(new CustomEvent('quorvane:fold-new')); done(true)");
  await waitFor(() => exists('.fold-new [data-field="goal"]:focus'), 10000, "the goal field focused");
  // Key by key into whatever has the focus, over some seconds, as a person types.
  await s.call("POST", "/actions", { actions: [{ type: "key", id: "typing", actions: [...goal].flatMap((value) => [
    { type: "keyDown", value }, { type: "keyUp", value }, { type: "pause", duration: 100 }]) }] });
  const goalNow = () => s.run(`done(document.querySelector('.fold-new [data-field="goal"]').value)`);

  // The dialog offers to prepare the folder; preparing with its files commits them.
  await waitFor(() => exists('.fold-repo-setup[data-state="notRepo"]'), 20000, "the repository set-up");
  assert.equal(await s.run("done(document.querySelector('.fold-repo-setup input').checked)"), true);
  await press('.fold-repo-setup [data-action="prepare"]');
  await waitFor(() => exists('.fold-new [data-field="base"]'), 20000, "the base branch");
  assert.equal(git(project, "log", "--format=%s"), "Initial commit");
  assert.deepEqual(git(project, "show", "--name-only", "--format=", "HEAD").split("\n").sort(), ["index.html", "notes.txt"]);

  await typeInto('.fold-new [data-field="name"]', "Site");
  await waitFor(() => exists('.fold-new [data-agent="codex"] input:not([disabled])'), 20000, "codex found");
  assert.equal(goal.length, 40);
  assert.equal(await goalNow(), goal);
  await press('.fold-new [data-agent="claude"] input');
  await press('.fold-new [data-agent="codex"] input');

  // Neither agent is set up: each set-up button writes its files and its warning goes.
  for (const [agent, file] of [["codex", ".codex/config.toml"], ["claude", ".claude.json"]]) {
    const warning = `.fold-new [data-setup="${agent}"]`;
    await waitFor(() => exists(warning), 20000, `the set-up warning of ${agent}`);
    await press(`${warning} button`);
    await waitFor(async () => !(await exists(warning)), 20000, `${agent} set up`);
    assert.match(readFileSync(join(home.env.HOME, file), "utf8"), /quorvane-memory/);
  }

  assert.equal(await exists(".fold-new__problem"), false);
  await press('.fold-new [data-action="create"]');
  await waitFor(async () => !(await exists(".fold-new")), 30000, "the dialog closed");
  await waitFor(async () => plain(await s.run("done(document.querySelector('.tabbar').textContent)")).includes("fold: Site"), 10000, "the fold's tab");

  // One pane per member; each typed the memory tool's start, which started the agent in the
  // repository with the member's fold variables, pointed at the member's worktree.
  const [fold] = await invoke("fold_list", { all: false });
  const detail = await invoke("fold_detail", { key: fold.id });
  const starts = await waitFor(() => {
    const agents = readLog(log).filter((e) => e.name !== "python3");
    return agents.length >= 2 ? agents : null;
  }, 40000, "both agents started");
  for (const m of detail.members) {
    const started = starts.find((e) => e.name === m.agent);
    assert.ok(started, `${m.member} started`);
    assert.equal(started.cwd, project);
    assert.ok(started.argv.includes(m.worktree), JSON.stringify(started.argv));
    assert.deepEqual(started.env, { QUORVANE_FOLD_ID: fold.id, QUORVANE_FOLD_MEMBER: m.member, QUORVANE_AGENT: m.agent });
  }
  assert.equal(await s.run("done(document.querySelectorAll('.panes:not([hidden]) .pane').length)"), 2);
  assert.equal(detail.fold.goal, goal);

  // In the sidebar each member's row starts with its badge, in the order of the fold's tab.
  const badges = () => s.run(`done([...document.querySelectorAll('.sidebar__group[data-fold] .sidebar-row__label')]
    .map((l) => l.firstElementChild?.matches('.fold-avatar') ? [l.firstElementChild.textContent, l.firstElementChild.style.getPropertyValue('--fold-hue')] : null))`);
  assert.deepEqual(await waitFor(async () => {
    const b = await badges();
    return b.length === 2 ? b : null;
  }, 10000, "the member rows"), [["CL", "262"], ["CO", "190"]]);

  // The window carries its icon: the small icon's pixels, as the window manager reads them.
  assert.deepEqual(windowIcon(), pngPixels(readFileSync(new URL("../../shell/icons/32x32.png", import.meta.url))));

  // The fold's merged work holds index.html: Try types the loopback server into "try: Site".
  await invoke("fold_add_task", { key: fold.id, title: "Say hello", body: "", assignee: null });
  await invoke("fold_approve", { key: fold.id, task: null });
  const claude = detail.members.find((m) => m.member === "claude");
  writeFileSync(join(claude.worktree, "index.html"), "<p>hello, fold</p>\n");
  git(claude.worktree, "commit", "-qam", "hello");
  const memory = join(home.env.HOME, ".local", "bin", "quorvane-memory");
  const replies = serveAsMember(memory, claude.worktree,
    { ...env, QUORVANE_FOLD_ID: fold.id, QUORVANE_FOLD_MEMBER: "claude", QUORVANE_AGENT: "claude" }, [
    { name: "task_claim", arguments: { seq: 1 } },
    { name: "task_done", arguments: { seq: 1, summary: "hello" } },
  ]);
  for (const id of [1, 2]) assert.ok(!replies.get(id).result.isError, JSON.stringify(replies.get(id)));
  assert.equal((await invoke("fold_merge", { key: fold.id, task: 1 })).kind, "merged");

  // A bar full of tabs, so that the try tab opens past its end.
  for (let i = 0; i < 6; i++) await press(".tabbar__new > .btn:first-child");
  await waitFor(async () => (await s.run("done(document.querySelectorAll('.tab').length)")) === 8, 10000, "eight tabs");
  await s.run("window.dispatchEvent(new CustomEvent('quorvane:fold-open', { detail: { foldId: arguments[0], mode: 'page' } })); done(true)", fold.id);
  const tryButton = `.fold-view[data-fold-id="${fold.id}"] .fold-callout .btn:not(.btn--primary)`;
  await waitFor(() => exists(tryButton), 10000, "the Try button");
  await press(tryButton);
  await waitFor(() => exists('.fold-try__steps[data-kind="static"]'), 10000, "the try sheet");
  const command = "python3 -m http.server 8000 --bind 127.0.0.1";
  assert.equal(await s.run("done(document.querySelector('.fold-try__command').textContent)"), command);
  await press(".fold-confirm .btn--primary");
  const served = await waitFor(() => readLog(log).find((e) => e.name === "python3"), 30000, "the server started");
  assert.deepEqual(served.argv, ["-m", "http.server", "8000", "--bind", "127.0.0.1"]);
  assert.equal(served.cwd, join(fold.folder, "wt", "_integration"));
  assert.match(plain(await s.run("done(document.querySelector('.tabbar').textContent)")), /try: Site/);
  // The try tab is chosen, in sight and whole, beside the fold's view.
  const tryTab = () => s.run(`const tab = [...document.querySelectorAll('.tab')].find((e) => e.textContent.includes('try: Site'));
    const r = tab.getBoundingClientRect();
    const list = document.querySelector('.tabbar__tabs').getBoundingClientRect();
    const title = tab.querySelector('.tab__title');
    const hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    done({ selected: tab.hasAttribute('data-selected'), inSight: r.left >= list.left - 1 && r.right <= list.right + 1,
      whole: title.scrollWidth <= title.clientWidth, onTop: tab.contains(hit) })`);
  const expected = { selected: true, inSight: true, whole: true, onTop: true };
  await waitFor(async () => Object.values(await tryTab()).every(Boolean), 10000, "the try tab readable").catch(() => {});
  assert.deepEqual(await tryTab(), expected);

  // A fold whose merged work holds a tile: trying builds it in the fold's combined work.
  const [clock] = await invoke("fold_create",
    { request: { goal: "Make a clock tile", name: "Clock", repoDir: project, members: ["codex"], lead: null } });
  const key = clock.fold.id;
  const codex = clock.members[0];
  const tileDir = join(codex.worktree, "clock");
  mkdirSync(tileDir);
  writeFileSync(join(tileDir, "tile.json"), JSON.stringify({ id: "acme.clock", version: "1.0.0", name: "Clock", description: "A clock.", permissions: [] }));
  writeFileSync(join(tileDir, "package.json"), JSON.stringify({ name: "clock", scripts: { build: "node build.js" } }));
  writeFileSync(join(tileDir, ".gitignore"), "main.js\nnode_modules\n");
  git(codex.worktree, "add", "-A");
  git(codex.worktree, "commit", "-qm", "clock tile");
  await invoke("fold_add_task", { key, title: "Clock", body: "", assignee: null });
  await invoke("fold_approve", { key, task: null });
  const handed = serveAsMember(memory, codex.worktree,
    { ...env, QUORVANE_FOLD_ID: key, QUORVANE_FOLD_MEMBER: "codex", QUORVANE_AGENT: "codex" }, [
    { name: "task_claim", arguments: { seq: 1 } },
    { name: "task_done", arguments: { seq: 1, summary: "clock" } },
  ]);
  for (const id of [1, 2]) assert.ok(!handed.get(id).result.isError, JSON.stringify(handed.get(id)));
  assert.equal((await invoke("fold_merge", { key, task: 1 })).kind, "merged");

  const view = `.fold-view[data-fold-id="${key}"]`;
  // A fresh view of the fold, rendered before anything in it is looked for.
  const openView = () => s.run(`window.dispatchEvent(new CustomEvent('quorvane:fold-open', { detail: { foldId: arguments[0], mode: 'page' } }));
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)))`, key);
  await openView();
  await waitFor(() => exists(`${view} .fold-callout .btn:not(.btn--primary)`), 10000, "the tile fold's Try button");
  await press(`${view} .fold-callout .btn:not(.btn--primary)`);
  await waitFor(() => exists('.fold-try__steps[data-kind="tile"]'), 10000, "the tile's try sheet");
  assert.deepEqual(readLog(builds), [], "the sheet alone builds nothing");
  await press(".fold-confirm .btn--primary");
  const settingsOn = () => s.run("done(!!document.querySelector('.settings-sheet'))");
  await waitFor(settingsOn, 30000, "Settings opened for the trial");
  const integrationTile = join(clock.fold.folder, "wt", "_integration", "clock");
  assert.deepEqual(readLog(builds), [{ argv: ["install"], cwd: integrationTile }, { argv: ["run", "build"], cwd: integrationTile }]);
  await waitFor(() => sql(home.dataDir, "SELECT count(*) FROM audit_events WHERE action = 'ui.tile.trial.start' AND details_json LIKE '%acme.clock%'") === "1", 10000, "the trial recorded");
  await press(".settings-sheet__close");

  // Brought in: the sheet offers the install, which builds in the user's folder and installs.
  await openView();
  const bring = `${view} .fold-view__actions .btn--primary`;
  await waitFor(() => exists(bring), 10000, "the bring-in button");
  await press(bring);
  await press(".fold-confirm .btn--primary");
  await waitFor(() => exists('.fold-try__steps[data-kind="tilein"]'), 20000, "the install sheet");
  assert.equal(readLog(builds).length, 2, "bringing in builds nothing");
  await press(".fold-confirm .btn--primary");
  await waitFor(settingsOn, 30000, "Settings opened for the install");
  const installed = join(home.env.HOME, ".quorvane", "tiles", "acme.clock");
  assert.equal(readFileSync(join(installed, "main.js"), "utf8"), "export default function () {}\n");
  assert.match(readFileSync(join(installed, "tile.json"), "utf8"), /acme\.clock/);
  assert.deepEqual(readLog(builds).slice(2).map((b) => b.cwd), [join(project, "clock"), join(project, "clock")]);
  await press(".settings-sheet__close");

  // A build that fails: a try tab runs the build command so the user sees why.
  writeFileSync(join(project, "clock", "FAIL"), "");
  await openView();
  await waitFor(() => exists(`${view} .fold-callout .btn`), 10000, "Try from your folder");
  await press(`${view} .fold-callout .btn`);
  await waitFor(() => exists('.fold-try__steps[data-kind="tilein"]'), 10000, "the sheet from your folder");
  await press(".fold-confirm .btn--primary");
  const status = () => s.run(`done(document.querySelector('${view} .fold-view__status').textContent)`);
  await waitFor(async () => plain(await status()).startsWith("Couldn't build acme.clock."), 30000, "the failed build's notice");
  // A new tab starts its login shell, then types and runs both steps: minutes on a loaded machine.
  await waitFor(() => readLog(builds).length >= 8, 180000, "the build run again in a try tab");
  assert.deepEqual(readLog(builds).slice(6).map((b) => b.argv), [["install"], ["run", "build"]]);
  assert.match(plain(await s.run("done(document.querySelector('.tabbar').textContent)")), /try: Clock/);
});
