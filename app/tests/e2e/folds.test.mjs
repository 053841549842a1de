// A fold through the real window: the page creates it on a fresh repository, a member's commit is
// handed in through the member's own `quorvane-memory serve` as its agent would, and the page
// merges the task and brings the fold's work into the user's branch.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "./driver.mjs";
import { serveAsMember } from "./memberServer.mjs";

function git(dir, ...args) {
  return execFileSync("git", ["-C", dir, ...args], { encoding: "utf8" }).trim();
}

test("a fold made, handed in, merged and brought in from the page", async (t) => {
  const home = makeHome();
  writeFileSync(join(home.env.HOME, ".gitconfig"), "[user]\n\tname = Fold E2E\n\temail = fold@e2e.invalid\n");
  const repo = join(home.root, "project");
  mkdirSync(repo);
  const gitEnv = { ...process.env, HOME: home.env.HOME, XDG_CONFIG_HOME: home.env.XDG_CONFIG_HOME };
  execFileSync("git", ["-C", repo, "init", "-q", "-b", "main"], { env: gitEnv });
  writeFileSync(join(repo, "README.md"), "hello\n");
  execFileSync("git", ["-C", repo, "add", "-A"], { env: gitEnv });
  execFileSync("git", ["-C", repo, "commit", "-q", "-m", "first"], { env: gitEnv });

  const s = await Session.start({ home });
  t.after(async () => { await s.close(); home.remove(); });
  await waitFor(() => s.run("done(document.readyState === 'complete' && !!window.__QUORVANE__)"), 30000, "page");
  const installed = join(home.env.HOME, ".local", "bin", "quorvane-memory");
  await waitFor(() => existsSync(installed), 20000, "the installed memory program");

  const invoke = async (cmd, args) => {
    const r = await s.invoke(cmd, args);
    assert.ok(r.ok, `${cmd}: ${JSON.stringify(r.error)}`);
    return r.value;
  };
  const [detail, plans] = await invoke("fold_create",
    { request: { goal: "Write the parser", name: "Parser", repoDir: repo, members: ["claude"], lead: "claude" } });
  const key = detail.fold.id;
  assert.equal(detail.fold.status, "draft");
  assert.deepEqual(plans, [{
    member: "claude", cwd: repo,
    env: [["QUORVANE_FOLD_ID", key], ["QUORVANE_FOLD_MEMBER", "claude"], ["QUORVANE_AGENT", "claude"]],
    command: "~/.local/bin/quorvane-memory fold start",
  }]);
  await invoke("fold_add_task", { key, title: "Add the parser", body: "", assignee: null });
  await invoke("fold_approve", { key, task: null });

  // The member works in its worktree and hands the task in through its fold tools.
  const worktree = detail.members[0].worktree;
  writeFileSync(join(worktree, "parser.txt"), "parse\n");
  git(worktree, "add", "-A");
  execFileSync("git", ["-C", worktree, "commit", "-q", "-m", "parser"], { env: gitEnv });
  const commit = git(worktree, "rev-parse", "HEAD");
  const replies = serveAsMember(installed, worktree,
    { ...process.env, ...home.env, ...Object.fromEntries(plans[0].env) }, [
    { name: "task_claim", arguments: { seq: 1 } },
    { name: "task_done", arguments: { seq: 1, summary: "parser added; tried it by hand" } },
  ]);
  for (const id of [1, 2]) assert.ok(!replies.get(id).result.isError, JSON.stringify(replies.get(id)));

  const handed = await invoke("fold_detail", { key });
  assert.equal(handed.tasks[0].status, "review");
  assert.equal(handed.tasks[0].owner, "claude");
  assert.equal(handed.tasks[0].commitSha, commit);

  const merged = await invoke("fold_merge", { key, task: 1 });
  assert.equal(merged.kind, "merged");
  const done = await invoke("fold_detail", { key });
  assert.equal(done.fold.status, "done");

  const brought = await invoke("fold_bring_in", { key });
  assert.equal(brought.kind, "merged");
  assert.equal(git(repo, "rev-parse", "HEAD"), brought.head);
  assert.equal(git(repo, "log", "-1", "--format=%s"), `Merge fold "Parser" (${detail.fold.integrationBranch})`);
  assert.equal(git(repo, "rev-parse", "HEAD^2"), merged.head);
  assert.equal(git(repo, "show", "HEAD:parser.txt"), "parse");

  const refused = await s.invoke("fold_merge", { key, task: 1 });
  assert.deepEqual(refused, { ok: false, error: { code: "refused", message: "not allowed: task 1 is merged" } });
});
