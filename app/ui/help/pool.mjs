// Turns the Markdown articles of help/<locale>/ into the help pool the interface bundles. The
// articles are the only source: the pool exists only as the module this produces at build time.
// A broken article fails the build with the file and the reason, so a bad pool never ships.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const helpCategories = [
  'getting-started',
  'appearance',
  'settings',
  'terminal',
  'ai',
  'tiles',
  'developers',
  'security',
];
export const helpAudiences = ['beginner', 'everyday', 'power', 'developer', 'admin', 'designer'];

const scalarFields = ['title', 'summary', 'category', 'updated'];
const listFields = ['tags', 'audience', 'related', 'anchors'];
const idPattern = /^[a-z][a-z0-9-]*\.[a-z][a-z0-9-]*$/;
const datePattern = /^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])$/;

// Articles taken out of the pool over time; their anchors went to the articles that replaced them.
const retiredArticles = 8;

/** Reads one front-matter value: a JSON-style or single-quoted string, or plain text. */
function scalar(raw) {
  const text = raw.trim();
  if (text.startsWith('"')) return JSON.parse(text);
  if (text.startsWith("'")) {
    if (!text.endsWith("'") || text.length < 2) throw new Error(`unterminated quote: ${text}`);
    return text.slice(1, -1).replaceAll("''", "'");
  }
  return text;
}

/**
 * Splits an article into its fields and body. The front matter is a small YAML subset: one
 * `key: value` per line, lists as `key:` followed by `  - item` lines, or `key: []` when empty.
 */
export function parseArticle(text) {
  const lines = text.replace(/\r\n?/g, '\n').split('\n');
  if (lines[0] !== '---') throw new Error('does not open with a front-matter line "---"');
  const end = lines.indexOf('---', 1);
  if (end < 0) throw new Error('front matter is not closed by a line "---"');
  const fields = {};
  let list = null;
  for (let i = 1; i < end; i++) {
    const line = lines[i];
    if (line.trim() === '') continue;
    const item = /^\s+-\s+(.*)$/.exec(line);
    if (item) {
      if (!list) throw new Error(`line ${i + 1}: a list item outside a list`);
      list.push(scalar(item[1]));
      continue;
    }
    const pair = /^([a-z]+):(?:\s+(.*))?$/.exec(line);
    if (!pair) throw new Error(`line ${i + 1}: not a "key: value" line`);
    const [, key, value = ''] = pair;
    if (key in fields) throw new Error(`line ${i + 1}: ${key} is given twice`);
    if (value.trim() === '') {
      list = fields[key] = [];
    } else if (value.trim() === '[]') {
      fields[key] = [];
      list = null;
    } else {
      fields[key] = scalar(value);
      list = null;
    }
  }
  return {
    fields,
    body: lines
      .slice(end + 1)
      .join('\n')
      .trim(),
  };
}

/** Checks one article's fields and builds it; `id` comes from the file name. */
function article(id, locale, { fields, body }) {
  const fail = (why) => {
    throw new Error(why);
  };
  if (!idPattern.test(id)) fail(`the id ${id} is not an area and a name joined by "."`);
  for (const key of Object.keys(fields)) {
    if (!scalarFields.includes(key) && !listFields.includes(key)) fail(`unknown field ${key}`);
  }
  for (const key of scalarFields) {
    if (typeof fields[key] !== 'string' || fields[key] === '') fail(`${key} is missing or empty`);
  }
  for (const key of listFields) {
    if (!Array.isArray(fields[key])) fail(`${key} is missing or not a list`);
  }
  if (!helpCategories.includes(fields.category)) fail(`unknown category ${fields.category}`);
  for (const a of fields.audience) {
    if (!helpAudiences.includes(a)) fail(`unknown audience ${a}`);
  }
  if (!datePattern.test(fields.updated)) fail(`updated ${fields.updated} is not YYYY-MM-DD`);
  if (body === '') fail('the body is empty');
  return {
    id,
    title: fields.title,
    summary: fields.summary,
    body,
    category: fields.category,
    tags: fields.tags,
    audience: fields.audience,
    related: fields.related,
    anchors: fields.anchors,
    locale,
    updated: fields.updated,
  };
}

/** Checks what only the whole pool can tell: shared anchors and related ids that do not exist. */
function checkPool(entries) {
  const ids = new Set(entries.map((e) => e.id));
  const owner = new Map();
  for (const e of entries) {
    for (const anchor of e.anchors) {
      if (owner.has(anchor)) {
        throw new Error(`${e.id}: the anchor ${anchor} is also listed by ${owner.get(anchor)}`);
      }
      owner.set(anchor, e.id);
    }
    for (const r of e.related) {
      if (r === e.id || !ids.has(r))
        throw new Error(`${e.id}: related ${r} is not another article`);
    }
  }
}

/**
 * Builds the pool of one locale from `<dir>/<locale>/*.md`, entries in order of id. Throws an
 * Error naming the file for the first problem found.
 */
export function buildHelpPool(dir, locale = 'en') {
  const folder = join(dir, locale);
  const files = readdirSync(folder)
    .filter((f) => f.endsWith('.md'))
    .sort();
  const entries = files.map((file) => {
    try {
      return article(
        file.slice(0, -3),
        locale,
        parseArticle(readFileSync(join(folder, file), 'utf8')),
      );
    } catch (error) {
      throw new Error(`help/${locale}/${file}: ${error.message}`, { cause: error });
    }
  });
  entries.sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  checkPool(entries);
  const updated = entries.reduce((max, e) => (e.updated > max ? e.updated : max), '');
  return {
    _meta: {
      generatedFrom: `help/${locale}/*.md`,
      pool: 'quorvane-help',
      locale,
      retired: retiredArticles,
      schemaVersion: 1,
      updated,
    },
    entries,
  };
}

const virtualId = 'virtual:quorvane-help';
const resolvedId = `\0${virtualId}`;

/** The Vite plugin that serves the English pool as the module `virtual:quorvane-help`. */
export function helpPoolPlugin(dir = fileURLToPath(new URL('.', import.meta.url))) {
  return {
    name: 'quorvane-help',
    resolveId(id) {
      return id === virtualId ? resolvedId : undefined;
    },
    load(id) {
      if (id !== resolvedId) return undefined;
      const folder = join(dir, 'en');
      for (const file of readdirSync(folder)) this.addWatchFile(join(folder, file));
      return `export default ${JSON.stringify(buildHelpPool(dir, 'en'))};\n`;
    },
  };
}
