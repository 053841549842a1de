// Every language of the title bar's menu in the real window: picked there as a user would, each
// turns the welcome screen and the title bar into that language's own texts, sets the page's
// language and direction, and leaves no message id on screen. One program run serves them all;
// a screenshot of each goes to the e2e artifacts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { makeHome, programPath, waitFor } from "./driver.mjs";
import { click, closeAndRemove, startAtPrompt } from "./panes.mjs";

const ui = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "ui");
const artifacts = process.env.QUORVANE_ARTIFACT_DIR ?? join(programPath, "..", "..", "e2e-artifacts");
// The interface's own Fluent formats the expected texts straight from the catalog files, so a
// catalog missing from the bundle, or a fallback to English, shows as a difference.
const { FluentBundle, FluentNumber, FluentResource } = createRequire(join(ui, "package.json"))("@fluent/bundle");

// The locale table as the interface declares it.
const table = [...readFileSync(join(ui, "src", "features", "i18n", "locales.ts"), "utf8")
  .split("export const pseudoLocales")[0]
  .matchAll(/\{ code: '([^']+)', nativeName: '([^']+)', dir: '(ltr|rtl)' \}/g)]
  .map(([, code, nativeName, dir]) => ({ code, nativeName, dir }));

const catalog = (code) => {
  const folder = join(ui, "locales", code);
  return readdirSync(folder).filter((f) => f.endsWith(".ftl")).map((f) => readFileSync(join(folder, f), "utf8"));
};

const messageIds = new Set(catalog("en").flatMap((text) =>
  new FluentResource(text).body.filter((entry) => !entry.id.startsWith("-")).map((entry) => entry.id)));

// What the welcome screen and the title bar show, keyed by message id (the title bar's
// icon-only controls by their accessible names).
const shownState = `
  const text = (css) => { const el = document.querySelector(css); return el ? el.textContent : null; };
  const label = (css) => { const el = document.querySelector(css); return el ? el.getAttribute('aria-label') : null; };
  const select = document.querySelector('.titlebar .language-select select');
  const tiles = [...document.querySelectorAll('.welcome .tile')];
  const tile = (i, part) => tiles[i] ? tiles[i].querySelector('.tile__' + part).textContent : null;
  done({
    lang: document.documentElement.lang,
    dir: document.documentElement.dir,
    menu: select ? select.value : null,
    texts: {
      'welcome-eyebrow': text('.welcome__eyebrow'),
      'welcome-title': text('.welcome__title'),
      'app-tagline': text('.welcome__tagline'),
      'welcome-body': text('.welcome__body'),
      'terminal-new': text('.welcome__new span'),
      'tile-theme-title': tile(0, 'title'),
      'tile-theme-body': tile(0, 'body'),
      'tile-language-title': tile(1, 'title'),
      'tile-language-body': tile(1, 'body'),
      'tile-activity-title': tile(2, 'title'),
      'tile-activity-body': tile(2, 'body'),
      'logo-alt': label('.titlebar__logo'),
      'theme-mode-label': label('.titlebar .segmented'),
      'theme-system': text('.titlebar .segmented__option[data-mode="system"] span'),
      'theme-light': text('.titlebar .segmented__option[data-mode="light"] span'),
      'theme-dark': text('.titlebar .segmented__option[data-mode="dark"] span'),
      'language-label': select ? select.getAttribute('aria-label') : null,
      'language-system': text('.titlebar .language-select option[value="system"]'),
      'activity-open': text('.titlebar > button[aria-pressed] span'),
      'settings-open': label('.titlebar > .btn--icon:not(.help-button)'),
    },
  });`;

// Every text on screen or given to assistive technology: the text of rendered elements and
// their labels, titles and placeholders.
const visibleTexts = `
  const out = [];
  const shown = (el) => el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const el = n.parentElement;
    if (n.textContent.trim() && (shown(el) || (el && el.closest('select') && shown(el.closest('select')))))
      out.push(n.textContent.trim());
  }
  for (const el of document.querySelectorAll('[aria-label], [title], [placeholder]'))
    if (shown(el)) for (const a of ['aria-label', 'title', 'placeholder']) if (el.hasAttribute(a)) out.push(el.getAttribute(a).trim());
  done(out);`;

// Where the title bar's pieces sit, to tell a mirrored bar and a control pushed out of the window.
const barState = `
  const bar = document.querySelector('.titlebar');
  const brand = bar.querySelector('.titlebar__brand').getBoundingClientRect();
  const pieces = [...bar.children].map((el) => el.getBoundingClientRect());
  done({
    width: window.innerWidth,
    brandCentre: (brand.left + brand.right) / 2,
    left: Math.min(...pieces.map((r) => r.left)),
    right: Math.max(...pieces.map((r) => r.right)),
    overflow: bar.scrollWidth > bar.clientWidth,
  });`;

// The driver's screenshot waits for the window's next frame, which a page at rest never draws:
// the page redraws a frame outline, one step from transparent, until the picture is taken.
async function screenshot(s, name) {
  await s.run(`const root = document.documentElement.style;
    root.outline = '1px solid rgba(0, 0, 0, 0.004)';
    let odd = false;
    const draw = () => {
      odd = !odd;
      root.outlineColor = odd ? 'rgba(0, 0, 0, 0.008)' : 'rgba(0, 0, 0, 0.004)';
      window.__redraw = requestAnimationFrame(draw);
    };
    draw();
    done(true);`);
  let picture;
  try {
    picture = await s.call("GET", "/screenshot");
  } finally {
    await s.run("cancelAnimationFrame(window.__redraw); document.documentElement.style.outline = ''; done(true)");
  }
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(join(artifacts, name), Buffer.from(picture, "base64"));
}

test("each language picked in the title bar shows its own texts, language and direction", async (t) => {
  assert.equal(table.length, 12, "the locale table");
  const home = makeHome();
  const s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  t.after(() => closeAndRemove(s, home));

  // The welcome screen is what the window shows once its one tab is closed.
  await click(s, ".tabbar .tab__close");
  await waitFor(() => s.run("done(!!document.querySelector('.welcome') && !document.querySelector('.tabbar'))"), 10000, "the welcome screen");

  const offered = await s.run(`done([...document.querySelectorAll('.titlebar .language-select option')]
    .map((o) => ({ value: o.value, text: o.textContent, lang: o.lang, dir: o.dir })))`);
  assert.deepEqual(offered.slice(1), table.map((l) => ({ value: l.code, text: l.nativeName, lang: l.code, dir: l.dir })));
  assert.equal(offered[0].value, "system");

  const shownIds = Object.keys((await s.run(shownState)).texts);
  for (const { code, dir } of table) {
    const bundle = new FluentBundle(code);
    for (const text of catalog(code)) assert.deepEqual(bundle.addResource(new FluentResource(text)), [], code);
    // Numbers in the page's own digits: the window's ICU may write another default than Node's.
    const numberingSystem = await s.run("done(new Intl.NumberFormat(arguments[0]).resolvedOptions().numberingSystem)", code);
    const count = new FluentNumber(table.length, { numberingSystem });
    const expected = {};
    for (const id of shownIds) {
      const message = bundle.getMessage(id);
      assert.ok(message?.value, `${code} has ${id}`);
      expected[id] = bundle.formatPattern(message.value, { count });
    }

    await click(s, `.titlebar .language-select option[value="${code}"]`);
    const shown = await waitFor(async () => {
      const state = await s.run(shownState);
      return state.menu === code && state.lang === code ? state : null;
    }, 10000, `the page in ${code}`);
    assert.deepEqual(shown, { lang: code, dir, menu: code, texts: expected }, code);
    await screenshot(s, `locale-${code}.png`);

    const ids = (await s.run(visibleTexts)).filter((text) => messageIds.has(text));
    assert.deepEqual(ids, [], `message ids on screen in ${code}`);

    // The brand leads the bar from the inline start; nothing of the bar leaves the window.
    const bar = await s.run(barState);
    assert.equal(bar.brandCentre < bar.width / 2, dir === "ltr", `${code}: the brand at the ${dir} start`);
    assert.ok(bar.left >= 0 && bar.right <= bar.width && !bar.overflow, `${code}: the title bar fits: ${JSON.stringify(bar)}`);
  }
});
