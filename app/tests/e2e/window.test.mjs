// The real window under Xvfb, driven through WebKitWebDriver.
import { test } from "node:test";
import assert from "node:assert/strict";
import { makeHome, Session, waitFor } from "./driver.mjs";

test("the window shows the embedded page and the bridge answers", async (t) => {
  const home = makeHome();
  const s = await Session.start({ home });
  t.after(async () => { await s.close(); home.remove(); });

  assert.equal(await s.title(), "Quorvane");
  await waitFor(() => s.run("done(document.readyState === 'complete' && !!window.__QUORVANE__)"), 20000, "page");
  const size = await s.run("done([window.innerWidth, window.innerHeight])");
  assert.deepEqual(size, [1200, 780]);

  const unknown = await s.invoke("no_such_command", {});
  assert.deepEqual(unknown, { ok: false, error: "Command no_such_command not found" });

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
