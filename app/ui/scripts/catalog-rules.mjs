// Rules every Fluent catalog of the interface keeps; shared by the command-line checker and the
// unit tests so that both judge a catalog the same way.
import { readFileSync } from 'node:fs';
import { parse, Visitor } from '@fluent/syntax';

// The catalog files of a locale, in the order the page joins them; the page reads the same list.
export const catalogFiles = JSON.parse(
  readFileSync(new URL('../src/features/i18n/catalogFiles.json', import.meta.url), 'utf8'),
);

const brandName = 'Quorvane';

const idPattern = /^[a-z][a-z0-9]*(-[a-z0-9]+)*$/;
const youKeys = new Set(['yes', 'other']);
const otherOnly = new Set(['other']);
// The default variant is "other", except that a Russian count may fall back on "many", the form
// of most whole numbers there.
const countDefaults = { ru: new Set(['other', 'many']) };
// Whole counts in Russian take all three of these forms, so a selector lacking one of them gives
// a wrong form for some count (2 would take the default). Elsewhere a message may keep to some of
// its locale's categories.
const countRequired = { ru: ['one', 'few', 'many'] };

// A translation may equal its English message only when every word of it is one of these: the
// product's name and the version mark everywhere, and per locale the words that language really
// writes the same (loanwords at home there, unit symbols, the product's own noun "Fold" where the
// Latin script keeps it).
const keptEverywhere = ['Quorvane', 'v'];
const unitSymbols = ['ms', 's'];
const foldNoun = ['Fold', 'Folds'];
const sameAsEnglish = {
  de: [
    ...unitSymbols,
    ...foldNoun,
    'Agent',
    'App',
    'Autopilot',
    'Beta',
    'Block',
    'Name',
    'OK',
    'Option',
    'Overlay',
    'Plan',
    'Repository',
    'Schema',
    'Shell',
    'System',
    'Tabs',
    'Terminal',
    'Updates',
    'Version',
  ],
  es: [...unitSymbols, ...foldNoun, 'Beta', 'Local', 'Plan', 'Shell', 'Terminal', 'Zoom'],
  fr: [
    ...unitSymbols,
    ...foldNoun,
    'Agent',
    'Agents',
    'OK',
    'Option',
    'Plan',
    'Question',
    'Services',
    'Sessions',
    'Shell',
    'Stable',
    'Terminal',
    'Version',
  ],
  it: [
    ...unitSymbols,
    'Fold',
    'App',
    'Beta',
    'File',
    'OK',
    'Repository',
    'Schema',
    'Shell',
    'Zoom',
  ],
  'pt-BR': [...unitSymbols, ...foldNoun, 'Beta', 'Local', 'OK', 'Shell', 'Terminal', 'Zoom'],
  ja: ['OK'],
  'zh-CN': ['Shell'],
};
const wordPattern = /\p{L}[\p{L}\p{M}\p{N}]*(?:['’.][\p{L}\p{M}\p{N}]+)*/gu;

function pluralCategories(locale) {
  try {
    return new Set(new Intl.PluralRules(locale).resolvedOptions().pluralCategories);
  } catch {
    return new Set(['other']);
  }
}

class PatternCheck extends Visitor {
  constructor(report, locale) {
    super();
    this.report = report;
    this.categories = pluralCategories(locale);
    this.defaults = countDefaults[locale] ?? otherOnly;
    this.required = countRequired[locale] ?? [];
    // Every variable the pattern names; `shown` leaves out those that only select a variant.
    this.variables = new Set();
    this.shown = new Set();
    this.references = [];
    this.words = [];
  }
  visitTextElement(node) {
    this.words.push(...(node.value.match(wordPattern) ?? []));
  }
  visitFunctionReference(node) {
    this.report(`calls the function ${node.id.name}`);
  }
  visitVariableReference(node) {
    this.variables.add(node.id.name);
    this.shown.add(node.id.name);
  }
  visitMessageReference(node) {
    this.references.push({ id: node.id.name, attribute: node.attribute?.name });
  }
  visitTermReference(node) {
    this.references.push({ id: `-${node.id.name}`, attribute: node.attribute?.name });
    if (node.arguments) this.visit(node.arguments);
  }
  visitSelectExpression(node) {
    const sel = node.selector;
    const name = sel.type === 'VariableReference' ? sel.id.name : undefined;
    const last = node.variants[node.variants.length - 1];
    if (!last?.default) this.report('its last variant is not the default');
    if (name !== 'count' && name !== 'you') {
      this.report('selects on something other than $count or $you');
    } else {
      const keys = node.variants.map((v) =>
        v.key.type === 'Identifier' ? v.key.name : v.key.value,
      );
      const allowed = name === 'count' ? this.categories : youKeys;
      for (const key of keys) {
        if (!allowed.has(key)) this.report(`has the variant [${key}], not a key of $${name} here`);
      }
      for (const key of name === 'count' ? this.required : []) {
        if (!keys.includes(key)) this.report(`lacks the variant [${key}]`);
      }
      const defaults = name === 'count' ? this.defaults : otherOnly;
      if (last?.default && !defaults.has(keys[keys.length - 1])) {
        this.report(`defaults to [${keys[keys.length - 1]}]`);
      }
    }
    if (name !== undefined) this.variables.add(name);
    else this.visit(sel);
    for (const variant of node.variants) this.visit(variant);
  }
}

function plainText(pattern) {
  return pattern?.elements.every((e) => e.type === 'TextElement')
    ? pattern.elements.map((e) => e.value).join('')
    : undefined;
}

/**
 * Checks one catalog file's text; returns {ids, messages, defined, problems}: the message ids in
 * order; per message its value and the variables, references and words its pattern holds; the
 * attribute names of every message and term (terms with their "-"); and human-readable lines
 * naming the file. `termFile` is the file name that must hold the brand term; null allows it
 * anywhere without requiring it.
 */
export function checkCatalogText(
  label,
  text,
  { locale = 'en', termFile = 'app.ftl', requireComment = true } = {},
) {
  const problems = [];
  const ids = [];
  const messages = new Map();
  const defined = new Map();
  const define = (name, entry) => {
    if (!defined.has(name)) defined.set(name, new Set(entry.attributes.map((a) => a.id.name)));
  };
  const file = label.split('/').pop();
  const resource = parse(text, { withSpans: false });
  const first = resource.body[0];
  if (requireComment && (!first || !first.type.endsWith('Comment') || !text.startsWith('#'))) {
    problems.push(`${label}: does not open with a comment block`);
  }
  let hasTerm = false;
  for (const entry of resource.body) {
    if (entry.type === 'Junk') {
      problems.push(`${label}: cannot parse: ${entry.content.trim().split('\n')[0]}`);
      continue;
    }
    if (entry.type === 'Term') {
      if (entry.id.name !== 'brand-name' || (termFile !== null && file !== termFile)) {
        problems.push(`${label}: unexpected term -${entry.id.name}`);
      } else if (plainText(entry.value) !== brandName) {
        problems.push(`${label}: -brand-name is not "${brandName}"`);
      }
      hasTerm ||= entry.id.name === 'brand-name';
      define(`-${entry.id.name}`, entry);
      continue;
    }
    if (entry.type !== 'Message') continue;
    const id = entry.id.name;
    const report = (what) => problems.push(`${label}: ${id} ${what}`);
    if (!idPattern.test(id)) report('is not a kebab-case id');
    if (ids.includes(id)) report('is defined twice');
    ids.push(id);
    define(id, entry);
    if (!entry.value) report('has no value');
    if (entry.attributes.length > 0) report('has attributes');
    const check = new PatternCheck(report, locale);
    if (entry.value) check.visit(entry.value);
    if (!messages.has(id)) {
      const { variables, shown, references, words } = check;
      messages.set(id, { value: entry.value, variables, shown, references, words });
    }
  }
  if (file === termFile && !hasTerm) problems.push(`${label}: lacks the term -brand-name`);
  return { ids, messages, defined, problems };
}

/**
 * Compares every locale against English. `locales` maps a locale code to {file: text}; `files`
 * lists the catalog files each locale must have (default: English's own files), `prefix` goes in
 * front of every label, and the other options are those of `checkCatalogText`.
 * Returns the list of problems; empty when the catalogs are consistent.
 */
export function checkCatalogs(
  locales,
  { files: wanted, prefix = '', termFile = 'app.ftl', requireComment = true } = {},
) {
  const problems = [];
  const english = locales.en;
  if (!english) return [`${prefix}en: the English catalogs are missing`];
  const files = wanted ?? Object.keys(english).sort();
  const checked = {};
  for (const [code, texts] of Object.entries(locales)) {
    const seen = new Map();
    const defined = new Map();
    checked[code] = {};
    for (const file of files) {
      const label = `${prefix}${code}/${file}`;
      if (texts[file] === undefined) {
        problems.push(`${label}: missing`);
        continue;
      }
      const result = checkCatalogText(label, texts[file], {
        locale: code,
        termFile,
        requireComment,
      });
      problems.push(...result.problems);
      for (const id of result.ids) {
        if (seen.has(id)) problems.push(`${label}: ${id} is also defined in ${seen.get(id)}`);
        else seen.set(id, file);
      }
      for (const [name, attributes] of result.defined) {
        if (!defined.has(name)) defined.set(name, attributes);
      }
      checked[code][file] = result;
    }
    // References resolve within the locale's whole resource, wherever the file.
    for (const [file, result] of Object.entries(checked[code])) {
      for (const [id, { references }] of result.messages) {
        for (const { id: target, attribute } of references) {
          const attributes = defined.get(target);
          if (!attributes || (attribute !== undefined && !attributes.has(attribute))) {
            const name = attribute === undefined ? target : `${target}.${attribute}`;
            problems.push(`${prefix}${code}/${file}: ${id} references ${name}, not defined here`);
          }
        }
      }
    }
    for (const file of Object.keys(texts)) {
      if (!files.includes(file)) problems.push(`${prefix}${code}/${file}: not a catalog file`);
    }
  }
  for (const [code, results] of Object.entries(checked)) {
    if (code === 'en') continue;
    for (const [file, mine] of Object.entries(results)) {
      const theirs = checked.en[file];
      if (!theirs) continue;
      const label = `${prefix}${code}/${file}`;
      const mineIds = new Set(mine.ids);
      for (const id of theirs.ids) if (!mineIds.has(id)) problems.push(`${label}: lacks ${id}`);
      const kept = new Set([...keptEverywhere, ...(sameAsEnglish[code] ?? [])]);
      for (const [id, own] of mine.messages) {
        const source = theirs.messages.get(id);
        if (!source) {
          problems.push(`${label}: has extra ${id}`);
          continue;
        }
        for (const name of own.variables) {
          if (!source.variables.has(name)) {
            problems.push(`${label}: ${id} uses $${name}, unknown in English`);
          }
        }
        for (const name of source.shown) {
          if (!own.shown.has(name)) problems.push(`${label}: ${id} drops $${name}`);
        }
        if (
          own.value &&
          source.value &&
          own.value.equals(source.value) &&
          !source.words.every((word) => kept.has(word))
        ) {
          problems.push(`${label}: ${id} is left in English`);
        }
      }
    }
  }
  return problems;
}

/**
 * Checks the catalogs of a tile carried in the interface: one folder per locale holding the
 * English tile's files, under the same rules; the brand term is optional there.
 */
export function checkTileCatalogs(tile, locales) {
  return checkCatalogs(locales, {
    prefix: `tiles/${tile}/`,
    termFile: null,
    requireComment: false,
  });
}
