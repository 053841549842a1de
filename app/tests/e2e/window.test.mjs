// The real window under Xvfb, driven through WebKitWebDriver.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "./driver.mjs";

const pageReady = "done(document.readyState === 'complete' && !!window.__QUORVANE__)";

function actions(dataDir) {
  const out = execFileSync("sqlite3", ["-readonly", join(dataDir, "quorvane.db"), "SELECT action FROM audit_events ORDER BY seq"], {
    encoding: "utf8",
  });
  return out.split("\n").filter(Boolean);
}

test("the window shows the embedded page, styled, and the bridge answers", async (t) => {
  const home = makeHome();
  const s = await Session.start({ home });
  t.after(async () => { await s.close(); home.remove(); });

  assert.equal(await s.title(), "Quorvane");
  await waitFor(() => s.run(pageReady), 20000, "page");
  const size = await s.run("done([window.innerWidth, window.innerHeight])");
  assert.deepEqual(size, [1200, 780]);

  // The style sheet of the store applies (the browser's own page margin is 8px).
  const style = await waitFor(() => s.run(`
    const body = getComputedStyle(document.body);
    done(document.styleSheets.length > 0 && { margin: body.marginTop, overflow: body.overflow,
      lineHeight: body.lineHeight, sizing: getComputedStyle(document.getElementById('root')).boxSizing })`),
    10000, "the style sheet");
  assert.deepEqual(style, { margin: "0px", overflow: "hidden", lineHeight: "20px", sizing: "border-box" });

  // The page reads the program's own information through the bridge.
  const info = await s.invoke("app_info", {});
  assert.equal(info.ok, true, JSON.stringify(info));
  assert.equal(info.value.name, "Quorvane");
  assert.equal(info.value.version, "0.1.5");
  assert.equal(info.value.dataDir, home.dataDir);
  assert.equal(typeof info.value.schemaVersion, "number");

  const unknown = await s.invoke("no_such_command", {});
  assert.deepEqual(unknown, { ok: false, error: "Command no_such_command not found" });

  // Nothing here keeps other programs from capturing the window: turning protection on is refused
  // rather than reported done; turning it off is what the window already is.
  assert.deepEqual(await s.invoke("window_set_capture_protected", { protected: true }), {
    ok: false,
    error: { code: "invalid-input", message: "invalid input: could not change capture protection: not available on this platform" },
  });
  assert.deepEqual(await s.invoke("window_set_capture_protected", { protected: false }), { ok: true, value: null });
  assert.equal(actions(home.dataDir).filter((a) => a === "app.window.protect").length, 1);

  // The shell's own page commands: queries are answered, changes and unlisted ones refused.
  assert.deepEqual(await s.invoke("plugin:window|title", {}), { ok: true, value: "Quorvane" });
  assert.deepEqual(await s.invoke("plugin:app|name", {}), { ok: true, value: "Quorvane" });
  const inner = await s.invoke("plugin:window|inner_size", {});
  assert.deepEqual(inner.value, { width: 1200, height: 780 });
  for (const [cmd, args] of [
    ["plugin:window|set_title", { value: "x" }],
    ["plugin:window|close", {}],
    ["plugin:dialog|open", {}],
    ["plugin:opener|open_path", { path: "/etc" }],
  ]) {
    assert.deepEqual(await s.invoke(cmd, args), { ok: false, error: `${cmd} not allowed` }, cmd);
  }
  assert.equal(await s.title(), "Quorvane");
  for (const url of ["file:///etc/passwd", "tel:123"]) {
    const reply = await s.invoke("plugin:opener|open_url", { url });
    assert.deepEqual(reply, { ok: false, error: `not allowed to open url ${url}` });
  }

  // The page's policy blocks an inline script added later; a module of the store has run.
  const inline = await s.run(`
    window.__inlineRan = false;
    const el = document.createElement("script");
    el.textContent = "window.__inlineRan = true";
    document.body.appendChild(el);
    setTimeout(() => done(window.__inlineRan), 100);`);
  assert.equal(inline, false);

  // Navigation away from the program's origin is refused.
  await s.run("location.href = 'https://example.com/'; setTimeout(() => done(true), 300)");
  assert.equal(await s.run("done(location.href)"), "quorvane://app/index.html");
});

test("closing the window asks the page first; a second close quits", async (t) => {
  const home = makeHome();
  const s = await Session.start({ home, extraEnv: { SHELL: "/bin/bash" } });
  t.after(async () => { await s.close(); home.remove(); });
  await waitFor(() => s.run(pageReady), 30000, "page");
  // The interface answers the question with its quit dialog (app.confirmQuit is "always").
  await waitFor(() => s.run("done(!!document.querySelector('.term__host .xterm'))"), 30000, "pane");

  await s.run("window.close(); done(true)");
  await waitFor(() => s.run("done(!!document.getElementById('quit-confirm-title'))"), 10000, "the quit dialog");
  assert.equal(await s.title(), "Quorvane");
  assert.ok(!actions(home.dataDir).includes("app.quit"));

  await s.run("window.close(); done(true)").catch(() => {});
  await waitFor(() => actions(home.dataDir).at(-1) === "app.quit", 20000, "app.quit");
});
