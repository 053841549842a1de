// Hostile tile folders in the real window: a call nested thousands deep, a main.js line made to
// backtrack, a catalog that overflows its parser, calls named like an object's own members, a
// stored __proto__ member and a tile that floods the page. After each the page still answers and
// the terminal takes a command. A web process killed outright brings the page back with its
// sessions; one killed again soon after is not loaded again by itself.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, waitFor } from "./driver.mjs";
import { auditDetails, closeAndRemove, atPrompt, runCommand, sql, startAtPrompt } from "./panes.mjs";

const privacy = "quorvane.privacy-screen";

function writeTile(home, folder, manifest, code, locales = {}) {
  const dir = join(home.env.HOME, ".quorvane", "tiles", folder);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, "tile.json"), JSON.stringify(manifest));
  if (code !== null) writeFileSync(join(dir, "main.js"), code);
  for (const [locale, text] of Object.entries(locales)) {
    mkdirSync(join(dir, "locales", locale), { recursive: true });
    writeFileSync(join(dir, "locales", locale, "tile.ftl"), text);
  }
}

const fingerprint = (hooks) =>
  createHash("sha256")
    .update(JSON.stringify({ commands: [], settings: [], hooks, permissions: [] }))
    .digest("hex");

// Rejects when `promise` has not settled within `ms`: a frozen page never answers at all.
function within(ms, promise, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what} did not answer within ${ms} ms`)), ms);
    }),
  ]);
}

// The page answers a one-line script within a minute of being ready, and the terminal runs a command.
async function stillAnswers(s, word) {
  await waitFor(() => s.run("done(document.readyState === 'complete' && !!window.__QUORVANE__)"), 60000, "the page");
  assert.equal(await within(60000, s.run("done(6 * 7)"), "the page"), 42);
  await waitFor(() => s.run("done(!!document.querySelector('.term__host .xterm'))"), 60000, "a pane");
  await atPrompt(s);
  const done = await runCommand(s, `echo ${word}`);
  assert.match(done.text, new RegExp(`^${word}$`, "m"));
}

// The program's web processes, from /proc: children of the quorvane process the driver started.
function webProcesses(programPid) {
  const all = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const close = stat.lastIndexOf(")");
      all.push({ pid: Number(entry), parent: Number(stat.slice(close + 2).split(" ")[1]), name: stat.slice(stat.indexOf("(") + 1, close) });
    } catch {
      // Gone meanwhile.
    }
  }
  return all.filter((p) => p.parent === programPid && p.name.startsWith("WebKitWebProces")).map((p) => p.pid);
}

function killPage(s) {
  const pids = webProcesses(s.programPid());
  assert.ok(pids.length > 0, "the page has a web process");
  for (const pid of pids) process.kill(pid, "SIGKILL");
  return pids;
}

const storeOf = async (s, tile) => {
  const all = await s.invoke("tile_storage_all", { tile, scope: "store" });
  assert.ok(all.ok, JSON.stringify(all));
  return all.value;
};

test("hostile tiles neither crash, freeze nor silence the window; a killed page comes back", async (t) => {
  const home = makeHome();
  // A consented tile that nests a value 34,000 levels deep into an audit call at every start.
  writeTile(home, "a-deep", { id: "acme.deep", version: "1.0.0" },
    "export default (qv) => {\n" +
    "  qv.on('app.ready', async () => {\n" +
    "    let v = 1;\n" +
    "    for (let i = 0; i < 34000; i++) v = [v];\n" +
    "    const answer = await qv.audit('deep', { d: v }).then(() => 'sent', (e) => e.name + ': ' + e.message);\n" +
    "    await qv.store.set('deep', answer);\n" +
    "  });\n" +
    "};\n");
  // One line that made the export-list check backtrack for hours.
  writeTile(home, "b-spaces", { id: "acme.spaces", version: "1.0.0" },
    "export { main as default }" + " ".repeat(2_000_000) + "x");
  // A catalog that overflows the catalog parser, then a good tile after it.
  writeTile(home, "c-catalog", { id: "acme.catalog", version: "1.0.0", name: "%title%" },
    "export default () => {};\n", { en: "title = Catalog\nx = " + "{".repeat(200_000) + "\n" });
  writeTile(home, "d-good", { id: "acme.good", version: "1.0.0", name: "Good" }, "export default () => {};\n");
  // Calls named like an object's own members, and a stored __proto__ member.
  writeTile(home, "e-proto", { id: "acme.proto", version: "1.0.0" },
    "export default (qv) => {\n" +
    "  qv.on('app.ready', async () => {\n" +
    "    const names = ['constructor', '__proto__', 'toString', 'hasOwnProperty'];\n" +
    "    const replies = await new Promise((resolve) => {\n" +
    "      const got = [];\n" +
    "      self.addEventListener('message', (e) => {\n" +
    "        if (e.data.type !== 'reply' || e.data.callId < 1000) return;\n" +
    "        got.push([names[e.data.callId - 1000], e.data.name]);\n" +
    "        if (got.length === names.length) resolve(got.sort());\n" +
    "      });\n" +
    "      names.forEach((method, i) => self.postMessage({ type: 'call', callId: 1000 + i, method, args: [] }));\n" +
    "    });\n" +
    "    await qv.store.set('replies', replies);\n" +
    "    const proto = await qv.store.set('proto', JSON.parse('{\"__proto__\":{\"x\":1},\"a\":2}')).then(() => 'kept', (e) => e.name);\n" +
    "    await qv.store.set('proto-answer', proto);\n" +
    "  });\n" +
    "};\n");
  // Floods the page with 4,000 log calls every 20 ms once the window loses the focus.
  writeTile(home, "f-flood", { id: "acme.flood", version: "1.0.0", name: "Flood" },
    "export default (qv) => {\n" +
    "  qv.on('window.blurred', () => {\n" +
    "    setInterval(() => { for (let i = 0; i < 4000; i++) qv.log.info('flood ' + i); }, 20);\n" +
    "  });\n" +
    "};\n");

  const s = await startAtPrompt({ home });
  t.after(() => closeAndRemove(s, home));

  await t.test("every tile is listed after the broken ones, each consented tile then runs", async () => {
    const ids = ["acme.catalog", "acme.deep", "acme.flood", "acme.good", "acme.proto"];
    const records = await waitFor(async () => {
      const r = await s.invoke("tile_records", {});
      return r.ok && ids.every((id) => r.value.some((rec) => rec.id === id)) ? r.value : null;
    }, 15000, "every tile after the broken ones recorded");
    // The tile after the long line and the broken catalog is there, and the long line's tile has its
    // record too: its check ended rather than froze the page.
    assert.ok(records.some((r) => r.id === "acme.spaces"));
    const hooks = { "acme.deep": ["app.ready"], "acme.proto": ["app.ready"], "acme.flood": ["window.blurred"] };
    for (const [id, hooked] of Object.entries(hooks)) {
      assert.deepEqual(await s.invoke("tile_consent", { id, granted: [], consentHash: fingerprint(hooked) }), { ok: true, value: null });
    }
    await s.run("location.reload(); done(true)");
    await stillAnswers(s, "after-reload");
  });

  await t.test("a call nested 34,000 deep is refused, by the broker and by the page bridge", async () => {
    const deep = await waitFor(async () => (await storeOf(s, "acme.deep")).deep, 30000, "the deep tile's answer");
    assert.equal(deep, "TypeError: call arguments may nest at most 32 levels deep");
    const direct = await s.run(`let v = 1; for (let i = 0; i < 34000; i++) v = [v];
      window.__QUORVANE__.invoke('no_such_command', { d: v }).then(() => done('sent'), (e) => done(e));`);
    assert.deepEqual(direct, { code: "invalid-input", message: "command arguments may nest at most 64 levels deep" });
    assert.deepEqual(auditDetails(home.dataDir, "tile.acme.deep.deep"), []);
    await stillAnswers(s, "after-deep");
  });

  await t.test("calls named like object members are not supported; a __proto__ member is refused", async () => {
    const stored = await waitFor(async () => {
      const all = await storeOf(s, "acme.proto");
      return all["proto-answer"] ? all : null;
    }, 30000, "the proto tile's answers");
    assert.deepEqual(stored.replies, [
      ["__proto__", "NotSupportedError"],
      ["constructor", "NotSupportedError"],
      ["hasOwnProperty", "NotSupportedError"],
      ["toString", "NotSupportedError"],
    ]);
    assert.equal(stored["proto-answer"], "TypeError");
    assert.equal("proto" in stored, false);
    assert.deepEqual(auditDetails(home.dataDir, "ui.tile.denied"), []);
  });

  await t.test("the bridge refuses a __proto__ member, a lone surrogate and a page's own deep post, and says why", async () => {
    const answers = await s.run(`
      const invoke = window.__QUORVANE__.invoke;
      const post = (message) => window.webkit.messageHandlers.quorvane.postMessage(message);
      const settle = (p) => p.then((value) => ({ value }), (error) => ({ error }));
      let deep = 1;
      for (let i = 0; i < 34000; i++) deep = [deep];
      Promise.all([
        settle(invoke("tile_storage_set", { tile: "acme.proto", scope: "store", key: "own-proto",
          value: JSON.parse('{"__proto__":{"x":1},"a":2}') })),
        settle(invoke("app_info", { text: "a\\ud800b" })),
        settle(post({ cmd: "app_info", args: { d: deep } })),
        settle(post({ cmd: "app_info", args: { text: "\\udc00" } })),
      ]).then(done);`);
    assert.deepEqual(answers, [
      { error: { code: "invalid-input", message: "command arguments may not have a member named __proto__" } },
      { error: { code: "invalid-input", message: "command arguments are not valid text: a string holds a lone surrogate" } },
      { error: "command refused: its arguments nest more than 64 levels deep" },
      { error: "command refused: its arguments are not valid text" },
    ]);
    assert.equal("own-proto" in (await storeOf(s, "acme.proto")), false);
    await stillAnswers(s, "after-bridge-refusals");
  });

  await t.test("a flooding tile is turned off, the privacy screen stays on through six blurs", async () => {
    const floodOff = async () => {
      const r = await s.invoke("tile_records", {});
      return r.ok && r.value.find((rec) => rec.id === "acme.flood")?.enabled === false;
    };
    // A blur that comes while the crashed tile starts again may miss it, so on a slow machine the
    // blurs go on, as the user's would, until the third crash turns it off.
    for (let n = 0; n < 6 || (n < 30 && !(await floodOff())); n++) {
      await s.run("window.dispatchEvent(new Event('blur')); setTimeout(() => { window.dispatchEvent(new Event('focus')); done(true); }, 700);");
    }
    await waitFor(floodOff, 60000, "the flooding tile turned off");
    const records = await s.invoke("tile_records", {});
    assert.equal(records.value.find((r) => r.id === privacy).enabled, true);
    assert.deepEqual(auditDetails(home.dataDir, "ui.tile.crash").filter((d) => d.tile === privacy), []);
    assert.deepEqual(auditDetails(home.dataDir, "ui.tile.crash").filter((d) => d.tile !== "acme.flood"), []);
    await stillAnswers(s, "after-flood");
  });
});

// WebDriver ends its session when the page's web process dies, so past the kill the page is seen
// through what it does: a consented tile counts every load of the page in its store, and the
// terminal session stays live and is not replaced by a new one.
test("a web process killed outright brings the page back with its sessions; killed again soon, it stays down", async (t) => {
  const home = makeHome();
  writeTile(home, "beacon", { id: "acme.beacon", version: "1.0.0" },
    "export default (qv) => {\n" +
    "  qv.on('app.ready', async () => { await qv.store.set('loads', ((await qv.store.get('loads')) ?? 0) + 1); });\n" +
    "};\n");
  const s = await startAtPrompt({ home });
  t.after(() => closeAndRemove(s, home));
  const loads = () => Number(sql(home.dataDir, "SELECT value_json FROM tile_storage WHERE tile_id = 'acme.beacon' AND key = 'loads'") || 0);
  const sessions = () => sql(home.dataDir, "SELECT id || ' ' || IFNULL(ended_at, 'live') FROM sessions ORDER BY started_at");

  await waitFor(async () => (await s.invoke("tile_records", {})).value?.some((r) => r.id === "acme.beacon"), 15000, "the beacon recorded");
  assert.deepEqual(await s.invoke("tile_consent", { id: "acme.beacon", granted: [], consentHash: fingerprint(["app.ready"]) }), { ok: true, value: null });
  await s.run("location.reload(); done(true)");
  await stillAnswers(s, "before-kill");
  await waitFor(() => loads() === 1, 30000, "the first counted load");
  const before = sessions();
  assert.match(before, / live$/);

  killPage(s);
  await waitFor(() => loads() === 2, 60000, "the page loaded again after the kill");
  assert.deepEqual(auditDetails(home.dataDir, "app.page.ended"), [{ reason: "crashed", reloaded: true }]);
  // The reloaded page re-attached its session: the reap closed nothing and nothing new started.
  await new Promise((r) => setTimeout(r, 3000));
  assert.equal(sessions(), before);
  assert.deepEqual(auditDetails(home.dataDir, "app.reload.reap"), []);

  killPage(s);
  await waitFor(() => auditDetails(home.dataDir, "app.page.ended").length === 2, 30000, "the second end recorded");
  assert.deepEqual(auditDetails(home.dataDir, "app.page.ended")[1], { reason: "crashed", reloaded: false });
  await new Promise((r) => setTimeout(r, 5000));
  assert.equal(loads(), 2, "the page is not loaded again by itself");
  assert.equal(sessions(), before, "the sessions outlive the page");
});
