// Completion in the real window over a real bash: what the composer holds after each accepted
// suggestion and a space typed after it, in a real git repository and a folder without subfolders.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, waitFor } from "./driver.mjs";
import { closeAndRemove, elementKey, runCommand, startAtPrompt } from "./panes.mjs";

const tab = "\uE004";
const enterKey = "\uE007";
const active = ".panes:not([hidden]) .pane[data-active]";
const composerText = `const ed = document.querySelector('${active} .composer__editor');
  done(ed && ed.quorvaneComposer ? ed.quorvaneComposer.state.doc.toString() : null)`;
const listLabels = `done([...document.querySelectorAll('.cm-tooltip-autocomplete .cm-completionLabel')].map((e) => e.textContent))`;
const clear = `const v = document.querySelector('${active} .composer__editor').quorvaneComposer;
  v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: '' } }); done(true)`;

// Types into the composer's editor through WebDriver's keyboard.
async function type(s, text) {
  await waitFor(() => s.run(`done(!!document.querySelector('${active} .composer[data-active]'))`), 20000, "the composer taking input");
  const found = await s.call("POST", "/element", { using: "css selector", value: `${active} .composer .cm-content` });
  await s.call("POST", `/element/${found[elementKey]}/value`, { text });
}

async function composerHolds(s, text, what) {
  return waitFor(async () => (await s.run(composerText)) === text, 60000, what).catch(async (error) => {
    throw new Error(`${error.message}; the composer holds ${JSON.stringify(await s.run(composerText))}`);
  });
}

// A generator has 200 ms in the core, and on a loaded machine git can take longer: its answer
// then lacks the branches, and the keys are typed again until git answers in time.
async function answered(s, what, attempt, complete) {
  let last = await attempt(false);
  if (complete(last)) return last;
  return waitFor(async () => {
    last = await attempt(true);
    return complete(last) && last;
  }, 240000, what).catch((error) => {
    throw new Error(`${error.message}; the last answer: ${JSON.stringify(last)}`);
  });
}

test("completion in the window: subcommand then branch, and cd in a folder without subfolders", async (t) => {
  const home = makeHome();
  const repo = join(home.env.HOME, "repo");
  mkdirSync(repo, { recursive: true });
  const git = (...args) =>
    execFileSync("git", ["-C", repo, ...args], {
      env: { ...process.env, GIT_CONFIG_GLOBAL: "/dev/null", GIT_CONFIG_NOSYSTEM: "1" },
    });
  git("init", "-q", "-b", "master");
  git("-c", "user.name=t", "-c", "user.email=t@t", "commit", "-q", "--allow-empty", "-m", "init");
  git("branch", "develop");
  const flat = join(home.env.HOME, "flat");
  mkdirSync(flat, { recursive: true });
  writeFileSync(join(flat, "only-a-file.txt"), "x\n");
  // Tab goes to the completion: taking the newest history line in place would hide its answer.
  mkdirSync(home.dataDir, { recursive: true });
  writeFileSync(join(home.dataDir, "settings.jsonc"), '{ "composer.tabAcceptsSuggestion": false }\n');
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });

  await runCommand(s, `cd ${repo}`);
  await type(s, "git ch" + tab);
  const subcommands = await waitFor(async () => {
    const l = await s.run(listLabels);
    return l.length > 1 && l;
  }, 60000, "the subcommand list");
  assert.equal(subcommands[0], "checkout", subcommands.join(", "));
  await type(s, enterKey);
  await composerHolds(s, "git checkout ", "checkout accepted");
  // A space typed after the accepted word takes the place of the one the completion added.
  await type(s, " " + tab);
  const branches = await answered(s, "the branch list", async (again) => {
    if (again) {
      await s.run(clear);
      await type(s, "git checkout " + tab);
    }
    return waitFor(async () => {
      const l = await s.run(listLabels);
      return l.length > 1 && l;
    }, 60000, "a list");
  }, (l) => l.includes("develop"));
  assert.deepEqual(branches.slice(0, 2), ["develop", "master"]);
  await type(s, tab + enterKey);
  await composerHolds(s, "git checkout master ", "the branch accepted");
  await answered(s, "the only branch accepted by Tab, then a space and --", async () => {
    await s.run(clear);
    await type(s, "git checkout mas" + tab + " --");
    await waitFor(async () => (await s.run(composerText)).endsWith("--"), 60000, "the typed --");
    return s.run(composerText);
  }, (text) => text === "git checkout master --");
  await s.run(clear);

  // "cd " in a folder that has no subfolders: nothing from history that names no folder here.
  await runCommand(s, "mkdir -p nested");
  await runCommand(s, "cd nested");
  await runCommand(s, `cd ${flat}`);
  await type(s, "cd " + tab);
  // The answer shows once it came: a list, its only suggestion taken into the composer, or
  // (nothing to offer) the line handed to the shell, which empties the composer.
  await waitFor(async () => (await s.run(listLabels)).length > 0 || (await s.run(composerText)) !== "cd ",
    60000, "the answer to cd and Tab");
  const offered = await s.run(listLabels);
  assert.ok(!offered.some((l) => l.includes("nested")), `offered: ${offered.join(", ")}`);
  const text = await s.run(composerText);
  assert.ok(!text.includes("nested"), `the composer holds ${JSON.stringify(text)}`);
});
