// Rules every Fluent catalog of the interface keeps; shared by the command-line checker and the
// unit tests so that both judge a catalog the same way.
import { parse, Visitor } from '@fluent/syntax';

export const catalogFiles = [
  'activity.ftl',
  'app.ftl',
  'blocks.ftl',
  'folds.ftl',
  'lock.ftl',
  'overlays.ftl',
  'paste.ftl',
  'restart.ftl',
  'settings.ftl',
  'sounds.ftl',
  'tiles.ftl',
  'updates.ftl',
];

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
    this.variables = new Set();
  }
  visitFunctionReference(node) {
    this.report(`calls the function ${node.id.name}`);
  }
  visitVariableReference(node) {
    this.variables.add(node.id.name);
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
    this.genericVisit(node);
  }
}

function plainText(pattern) {
  return pattern?.elements.every((e) => e.type === 'TextElement')
    ? pattern.elements.map((e) => e.value).join('')
    : undefined;
}

/**
 * Checks one catalog file's text; returns {ids, variables, problems}: the message ids in order,
 * the variables each message uses, and human-readable lines naming the file. `termFile` is the
 * file name that must hold the brand term; null allows it anywhere without requiring it.
 */
export function checkCatalogText(
  label,
  text,
  { locale = 'en', termFile = 'app.ftl', requireComment = true } = {},
) {
  const problems = [];
  const ids = [];
  const variables = new Map();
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
      continue;
    }
    if (entry.type !== 'Message') continue;
    const id = entry.id.name;
    const report = (what) => problems.push(`${label}: ${id} ${what}`);
    if (!idPattern.test(id)) report('is not a kebab-case id');
    if (ids.includes(id)) report('is defined twice');
    ids.push(id);
    if (!entry.value) report('has no value');
    if (entry.attributes.length > 0) report('has attributes');
    const check = new PatternCheck(report, locale);
    if (entry.value) check.visit(entry.value);
    variables.set(id, check.variables);
  }
  if (file === termFile && !hasTerm) problems.push(`${label}: lacks the term -brand-name`);
  return { ids, variables, problems };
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
      checked[code][file] = result;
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
      for (const id of mine.ids) {
        const source = theirs.variables.get(id);
        if (!source) {
          problems.push(`${label}: has extra ${id}`);
          continue;
        }
        for (const name of mine.variables.get(id)) {
          if (!source.has(name)) problems.push(`${label}: ${id} uses $${name}, unknown in English`);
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
