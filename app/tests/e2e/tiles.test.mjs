// Local tiles in the real window: found, recorded and dry-run under the page's real policy, held
// back until the user consents, and started at "app.ready" once consent is on record.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "./driver.mjs";
import { auditDetails } from "./panes.mjs";

const pageReady = "done(document.readyState === 'complete' && !!window.__QUORVANE__)";

function writeTile(home, folder, manifest, code) {
  const dir = join(home.env.HOME, ".quorvane", "tiles", folder);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, "tile.json"), JSON.stringify(manifest));
  writeFileSync(join(dir, "main.js"), code);
}

test("a local tile is recorded and dry-run, starts only after consent; a static import never runs", async (t) => {
  const home = makeHome();
  // Its live worker never finishes "app.ready": once started it is ended as a crash, which the
  // audit log shows.
  writeTile(home, "a-good", { id: "acme.good", version: "1.0.0", name: "Good" },
    "export default (qv) => {\n  qv.on('app.ready', () => { for (;;) {} });\n};\n");
  // Its dry run fails, and is audited, when anything of the worker's ways out is still there,
  // already for its top-level code.
  writeTile(home, "a-walls", { id: "acme.walls", version: "1.0.0" },
    "const open = ['fetch', 'XMLHttpRequest', 'WebSocket', 'importScripts', 'indexedDB', 'caches', 'BroadcastChannel', 'Worker']\n" +
    "  .filter((name) => typeof self[name] !== 'undefined');\n" +
    "if (open.length > 0) throw new Error(open.join(' '));\n" +
    "export default () => {};\n");
  writeTile(home, "b-import", { id: "acme.import", version: "1.0.0" },
    "import helper from './helper.js';\nexport default (qv) => helper(qv);\n");
  const s = await Session.start({ home });
  t.after(async () => { await s.close(); home.remove(); });
  await waitFor(() => s.run(pageReady), 20000, "page");

  // Tiles load in folder order: the last one's refusal means the dry runs before it are done.
  await waitFor(() => auditDetails(home.dataDir, "ui.tile.error").length > 0, 20000, "the tiles loaded");
  assert.deepEqual(auditDetails(home.dataDir, "ui.tile.error"), [{ stage: "code", tile: "acme.import" }]);
  const records = await s.invoke("tile_records", {});
  assert.deepEqual(records, {
    ok: true,
    value: [
      { id: "acme.good", version: "1.0.0", source: "local", enabled: true, granted: [], consentHash: null, removed: false },
      { id: "acme.import", version: "1.0.0", source: "local", enabled: true, granted: [], consentHash: null, removed: false },
      { id: "acme.walls", version: "1.0.0", source: "local", enabled: true, granted: [], consentHash: null, removed: false },
      { id: "quorvane.privacy-screen", version: "1.1.0", source: "bundled", enabled: true, granted: [], consentHash: null, removed: false },
    ],
  });

  // Longer than a hook may run: a worker started at "app.ready" would have crashed by now.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.deepEqual(auditDetails(home.dataDir, "ui.tile.crash"), []);

  const fingerprint = createHash("sha256")
    .update(JSON.stringify({ commands: [], settings: [], hooks: ["app.ready"], permissions: [] }))
    .digest("hex");
  assert.deepEqual(await s.invoke("tile_consent", { id: "acme.good", granted: [], consentHash: fingerprint }), {
    ok: true,
    value: null,
  });
  await s.run("location.reload(); done(true)");
  await waitFor(() => s.run(pageReady), 20000, "page after the reload");
  await waitFor(() => auditDetails(home.dataDir, "ui.tile.crash").length > 0, 20000, "the consented tile started");
  assert.deepEqual(auditDetails(home.dataDir, "ui.tile.crash")[0], { tile: "acme.good" });
});
