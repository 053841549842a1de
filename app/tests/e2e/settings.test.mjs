// The settings sheet in the real window under Xvfb: a font size typed into the sheet reaches the
// open terminal at once, is written to settings.jsonc and is in force again after a restart.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "./driver.mjs";
import { closeAndRemove } from "./panes.mjs";

const elementKey = "element-6066-11e4-a52e-4f735466cecf";
const enter = "\uE007";
// Types over the field's selected value, as a person replaces it: the driver's own clear sends
// no input event, so a render of the row before the typing brought the old value back.
async function retype(s, css, text) {
  await s.run("const el = document.querySelector(arguments[0]); el.focus(); el.select(); done(true)", css);
  await s.call("POST", `/element/${await element(s, css)}/value`, { text: text + enter });
}

async function element(s, css) {
  const found = await s.call("POST", "/element", { using: "css selector", value: css });
  return found[elementKey];
}

// Buttons are pressed from the page: WebKitWebDriver reports the title bar's gear as covered by
// its own SVG icon.
const press = (s, css) => s.run(`document.querySelector(arguments[0]).click(); done(true);`, css);

async function openTerminalPage(s) {
  await press(s, '.titlebar button[aria-label="Settings"]');
  await press(s, '.settings-sheet__page[data-page="terminal"]');
}

// The font size of the active pane's terminal widget, or null before it exists.
const terminalFontSize = (s) =>
  s.run(`
    const el = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host');
    done(el && el.quorvanePane ? el.quorvanePane.terminal.options.fontSize : null);`);

const sizeField = '.settings-row[data-setting="terminal.fontSize"] input';

test("a font size set in the sheet applies to the open terminal and survives a restart", async (t) => {
  const home = makeHome();
  const env = { SHELL: "/bin/bash" };
  let s = await Session.start({ home, extraEnv: env });
  t.after(() => closeAndRemove(s, home));

  await waitFor(async () => (await terminalFontSize(s)) === 13, 30000, "a terminal at the default size");

  await openTerminalPage(s);
  await retype(s, sizeField, "21");

  await waitFor(async () => (await terminalFontSize(s)) === 21, 10000, "the terminal at 21px");
  const modified = await s.run(
    "done(document.querySelector('.settings-row[data-setting=\"terminal.fontSize\"]').hasAttribute('data-modified'))",
  );
  assert.equal(modified, true);
  const file = readFileSync(join(home.dataDir, "settings.jsonc"), "utf8");
  assert.match(file, /"terminal\.fontSize": 21\b/);

  await s.close();
  s = await Session.start({ home, extraEnv: env });
  await waitFor(async () => (await terminalFontSize(s)) === 21, 30000, "the terminal at 21px after the restart");
  await openTerminalPage(s);
  const shown = await s.call("GET", `/element/${await element(s, sizeField)}/property/value`);
  assert.equal(shown, "21");
});

test("a settings file that does not parse is named at start and left alone until a setting changes", async (t) => {
  const home = makeHome();
  const env = { SHELL: "/bin/bash" };
  mkdirSync(home.dataDir, { recursive: true, mode: 0o700 });
  const typo = '{\n  "terminal.fontSize": 16\n  "appearance.theme": "paper"\n}\n';
  const file = join(home.dataDir, "settings.jsonc");
  writeFileSync(file, typo);
  // No first-run question is asked over a file that did not load.
  const s = await Session.start({ home, extraEnv: env, firstRun: null });
  t.after(() => closeAndRemove(s, home));

  const notice = () =>
    s.run("const el = document.querySelector('.settings-file-notice'); done(el ? el.textContent : null);");
  await waitFor(async () => (await notice()) !== null, 30000, "the notice of the unread settings file");
  // Fluent wraps the placed numbers in isolation marks.
  const said = (await notice()).replace(/[\u2068\u2069]/g, "");
  assert.match(said, /could not be read \(line 3, column \d+\)\. The last good values are in use\./);
  await waitFor(async () => (await terminalFontSize(s)) === 13, 30000, "a terminal at the default size");
  assert.equal(readFileSync(file, "utf8"), typo, "nothing rewrote the file at start");
  assert.equal(await s.run("done(document.querySelector('.update-onboarding') === null)"), true);

  await openTerminalPage(s);
  await retype(s, sizeField, "18");
  await waitFor(() => /"terminal\.fontSize": 18\b/.test(readFileSync(file, "utf8")), 10000, "the change saved");
  assert.equal(readFileSync(join(home.dataDir, "settings.jsonc.broken"), "utf8"), typo);
});
