// The fold view in the real window, over a fold made at the command line: a member's pane opened
// by Nudge, a hand-in through the member's own memory server showing in review, a merge from the
// board, the wake line typed into the agent, and a bring-in that runs nothing of the fold's.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { makeHome, Session, waitFor } from "./driver.mjs";
import { serveAsMember } from "./memberServer.mjs";
import { click, closeAndRemove, pane } from "./panes.mjs";

const wakeLine = "Quorvane: there is work for you in this fold. Call fold_next.";

// An agent program that logs how it was started and every byte it reads, raw, then waits.
function fakeAgent(log) {
  return `#!${process.execPath}
const fs = require("node:fs");
const log = (entry) => fs.appendFileSync(${JSON.stringify(log)}, JSON.stringify(entry) + "\\n");
log({ event: "start", argv: process.argv.slice(2), cwd: process.cwd() });
if (process.stdin.isTTY) process.stdin.setRawMode(true);
process.stdout.write("fake-agent> ");
process.stdin.on("data", (d) => log({ event: "input", data: d.toString("latin1") }));
`;
}

function readLog(file) {
  if (!existsSync(file)) return [];
  return readFileSync(file, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
}

test("the fold view steers a fold made at the command line", async (t) => {
  const home = makeHome();
  const fakeBin = join(home.root, "fake-bin");
  mkdirSync(fakeBin);
  const agentLog = join(home.root, "agent.jsonl");
  const packageLog = join(home.root, "package-managers.log");
  writeFileSync(join(fakeBin, "claude"), fakeAgent(agentLog));
  for (const pm of ["npm", "npx", "pnpm", "yarn", "bun"]) {
    writeFileSync(join(fakeBin, pm), `#!/bin/sh\necho "${pm} $*" >> '${packageLog}'\n`);
  }
  for (const f of ["claude", "npm", "npx", "pnpm", "yarn", "bun"]) chmodSync(join(fakeBin, f), 0o755);
  // The login shell resets PATH from /etc/profile; the user's profile puts the fakes first again.
  writeFileSync(join(home.env.HOME, ".bash_profile"), `export PATH='${fakeBin}':"$PATH"\n`);
  writeFileSync(join(home.env.HOME, ".gitconfig"), "[user]\n\tname = Fold E2E\n\temail = fold@e2e.invalid\n");

  const env = { ...process.env, ...home.env, PATH: `${fakeBin}:${process.env.PATH}`, ASAN_OPTIONS: "detect_leaks=0" };
  const repo = join(home.root, "project");
  mkdirSync(repo);
  const git = (dir, ...args) => execFileSync("git", ["-C", dir, ...args], { env, encoding: "utf8" }).trim();
  git(repo, "init", "-q", "-b", "main");
  writeFileSync(join(repo, "package.json"), JSON.stringify({ name: "p", scripts: { build: "echo built", start: "echo start" } }));
  writeFileSync(join(repo, "index.html"), "<p>hello</p>\n");
  git(repo, "add", "-A");
  git(repo, "commit", "-q", "-m", "first");

  const s = await Session.start({ home, extraEnv: { SHELL: "/bin/bash", PATH: env.PATH } });
  t.after(() => closeAndRemove(s, home));
  await waitFor(() => s.run("done(document.readyState === 'complete' && !!window.__QUORVANE__)"), 30000, "page");
  const memory = join(home.env.HOME, ".local", "bin", "quorvane-memory");
  await waitFor(() => existsSync(memory), 20000, "the installed memory program");
  const cli = (...args) => execFileSync(memory, args, { cwd: repo, env, encoding: "utf8" });
  cli("fold", "create", "--goal", "Write the parser", "--name", "Parser", "--member", "claude", "--lead", "claude");
  cli("fold", "task", "parser", "Add the parser");
  cli("fold", "approve", "parser");
  const invoke = async (cmd, args) => {
    const r = await s.invoke(cmd, args);
    assert.ok(r.ok, `${cmd}: ${JSON.stringify(r.error)}`);
    return r.value;
  };
  const [fold] = await invoke("fold_list", { all: false });
  const detail = await invoke("fold_detail", { key: fold.id });
  const worktree = detail.members[0].worktree;
  const memberEnv = { ...env, QUORVANE_FOLD_ID: fold.id, QUORVANE_FOLD_MEMBER: "claude", QUORVANE_AGENT: "claude" };

  // The panel lists the fold; Open shows it docked beside the panes.
  await s.run("window.dispatchEvent(new CustomEvent('quorvane:fold-panel', { detail: { all: true } })); done(true)");
  const row = `.fold-panel__row[data-fold-id="${fold.id}"]`;
  await waitFor(() => s.run(`done(!!document.querySelector('${row}'))`), 10000, "the fold in the panel");
  await click(s, `${row} button`);
  const view = `.fold-view[data-fold-id="${fold.id}"]`;
  const member = `${view} .fold-member[data-member="claude"]`;
  await waitFor(() => s.run(`done(!!document.querySelector('${member}'))`), 10000, "the member row");

  // Nudge without a pane opens one in the launch folder and types the launch command there.
  await click(s, `${member} .fold-menu > button`);
  await click(s, `${member} [data-action="nudge"]`);
  const started = await waitFor(() => readLog(agentLog).find((e) => e.event === "start"), 90000, "the fake agent");
  const plan = await invoke("fold_launch", { key: fold.id, member: "claude" });
  assert.equal(plan.cwd, repo);
  assert.equal(started.cwd, plan.cwd);
  // The terminal wraps the narrow pane's lines. The agent logs its start before its prompt
  // reaches the pane, so the pane is read once the prompt is drawn.
  const shown = await waitFor(async () => {
    const text = (await pane(s)).text.replaceAll("\n", "");
    return /fake-agent>$/.test(text) && text;
  }, 30000, "the agent's prompt in the pane");
  assert.match(shown, /~\/\.local\/bin\/quorvane-memory fold start/);

  // The member hands the task in through its own memory server; the board shows it in review.
  writeFileSync(join(worktree, "parser.txt"), "parse\n");
  git(worktree, "add", "-A");
  git(worktree, "commit", "-q", "-m", "parser");
  const commit = git(worktree, "rev-parse", "HEAD");
  const replies = serveAsMember(memory, worktree, memberEnv, [
    { name: "task_claim", arguments: { seq: 1 } },
    { name: "task_done", arguments: { seq: 1, summary: "parser added" } },
  ]);
  for (const id of [1, 2]) assert.ok(!replies.get(id).result.isError, JSON.stringify(replies.get(id)));
  cli("fold", "task", "parser", "Document the parser");
  const review = `${view} .fold-card[data-seq="1"][data-status="review"]`;
  await waitFor(() => s.run(`done(!!document.querySelector('${review}'))`), 8000, "task 1 in review");

  const integration = fold.integrationBranch;
  await click(s, `${review} [data-action="merge"]`);
  await waitFor(() => s.run(`done(!!document.querySelector('${view} .fold-card[data-seq="1"][data-status="merged"]'))`), 8000, "task 1 merged");
  execFileSync("git", ["-C", repo, "merge-base", "--is-ancestor", commit, integration], { env });
  assert.equal(git(repo, "show", `${integration}:parser.txt`), "parse");

  const shot = await s.call("GET", "/screenshot");
  const artifacts = join(dirname(process.env.QUORVANE_BIN_DIR), "e2e-artifacts");
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(join(artifacts, "fold-view.png"), Buffer.from(shot, "base64"));

  // Idle with an open task: the wake line arrives as one bracketed paste, then a carriage return.
  execFileSync(memory, ["signal", "idle"], { cwd: worktree, env: memberEnv });
  const typed = await waitFor(() => {
    const inputs = readLog(agentLog).filter((e) => e.event === "input").map((e) => e.data);
    return inputs.join("").includes("\r") ? inputs : null;
  }, 15000, "the wake line in the agent's input");
  assert.deepEqual(typed, [`\u001b[200~${wakeLine}\u001b[201~`, "\r"]);

  // Done and brought in: the merge into the user's branch builds and runs nothing.
  cli("fold", "drop", "parser", "2");
  const bring = `${view} .fold-view__actions .btn--primary`;
  await waitFor(() => s.run(`done(!!document.querySelector('${bring}'))`), 8000, "the bring-in button");
  await click(s, bring);
  await click(s, ".fold-confirm .btn--primary");
  await waitFor(async () => {
    const text = await s.run(`done(document.querySelector('${view} .fold-view__status').textContent)`);
    return text.replace(/[\u2068\u2069]/g, "") === "The fold's work is now in main in your folder.";
  }, 10000, "the brought-in notice");
  assert.equal(git(repo, "show", "HEAD:parser.txt"), "parse");
  assert.equal(existsSync(packageLog), false, existsSync(packageLog) ? readFileSync(packageLog, "utf8") : "");
});
