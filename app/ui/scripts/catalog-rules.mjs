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

const idPattern = /^[a-z][a-z0-9]*(-[a-z0-9]+)*$/;
const selectorNames = new Set(['count', 'you']);

class PatternCheck extends Visitor {
  constructor(report) {
    super();
    this.report = report;
  }
  visitFunctionReference(node) {
    this.report(`calls the function ${node.id.name}`);
  }
  visitSelectExpression(node) {
    const sel = node.selector;
    if (sel.type !== 'VariableReference' || !selectorNames.has(sel.id.name)) {
      this.report('selects on something other than $count or $you');
    }
    const last = node.variants[node.variants.length - 1];
    if (!last?.default) this.report('its last variant is not the default');
    this.genericVisit(node);
  }
}

/**
 * Checks one catalog file's text; returns {ids, problems} where ids are the message ids in order
 * and problems are human-readable lines naming the file.
 */
export function checkCatalogText(label, text) {
  const problems = [];
  const ids = [];
  const resource = parse(text, { withSpans: false });
  const first = resource.body[0];
  if (!first || !first.type.endsWith('Comment') || !text.startsWith('#')) {
    problems.push(`${label}: does not open with a comment block`);
  }
  for (const entry of resource.body) {
    if (entry.type === 'Junk') {
      problems.push(`${label}: cannot parse: ${entry.content.trim().split('\n')[0]}`);
      continue;
    }
    if (entry.type === 'Term') {
      if (entry.id.name !== 'brand-name' || label.split('/').pop() !== 'app.ftl') {
        problems.push(`${label}: unexpected term -${entry.id.name}`);
      }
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
    if (entry.value) new PatternCheck(report).visit(entry.value);
  }
  return { ids, problems };
}

/**
 * Compares every locale against English. `locales` maps a locale code to {file: text}.
 * Returns the list of problems; empty when the catalogs are consistent.
 */
export function checkCatalogs(locales) {
  const problems = [];
  const english = locales.en;
  if (!english) return ['en: the English catalogs are missing'];
  const englishIds = {};
  for (const [code, files] of Object.entries(locales)) {
    const seen = new Map();
    for (const file of catalogFiles) {
      const label = `${code}/${file}`;
      if (files[file] === undefined) {
        problems.push(`${label}: missing`);
        continue;
      }
      const { ids, problems: own } = checkCatalogText(label, files[file]);
      problems.push(...own);
      for (const id of ids) {
        if (seen.has(id)) problems.push(`${label}: ${id} is also defined in ${seen.get(id)}`);
        else seen.set(id, file);
      }
      if (code === 'en') englishIds[file] = ids;
    }
    for (const file of Object.keys(files)) {
      if (!catalogFiles.includes(file)) problems.push(`${code}/${file}: not a catalog file`);
    }
  }
  for (const [code, files] of Object.entries(locales)) {
    if (code === 'en') continue;
    for (const file of catalogFiles) {
      if (files[file] === undefined || !englishIds[file]) continue;
      const { ids } = checkCatalogText(`${code}/${file}`, files[file]);
      const mine = new Set(ids);
      const theirs = new Set(englishIds[file]);
      for (const id of theirs) if (!mine.has(id)) problems.push(`${code}/${file}: lacks ${id}`);
      for (const id of mine) if (!theirs.has(id)) problems.push(`${code}/${file}: has extra ${id}`);
    }
  }
  return problems;
}
