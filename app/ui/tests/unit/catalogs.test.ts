// @vitest-environment node
import { readdirSync, readFileSync } from 'node:fs';
import { describe, expect, test } from 'vitest';
// @ts-expect-error plain JavaScript module shared with the command-line checker
import { checkCatalogs, catalogFiles } from '../../scripts/catalog-rules.mjs';

const head = '# what the file holds\n\n';

function locale(overrides: Record<string, string> = {}): Record<string, string> {
  const files: Record<string, string> = {};
  for (const f of catalogFiles as string[]) files[f] = head;
  files['app.ftl'] = `${head}-brand-name = Q\nhello = Hello\n`;
  return { ...files, ...overrides };
}

describe('catalog checker', () => {
  test('the shipped catalogs are consistent', () => {
    const root = new URL('../../locales/', import.meta.url);
    const locales: Record<string, Record<string, string>> = {};
    for (const code of readdirSync(root)) {
      locales[code] = {};
      for (const f of readdirSync(new URL(`${code}/`, root))) {
        locales[code][f] = readFileSync(new URL(`${code}/${f}`, root), 'utf8');
      }
    }
    expect(checkCatalogs(locales)).toEqual([]);
  });

  test.each([
    ['a missing id', { 'app.ftl': `${head}-brand-name = Q\n` }, 'xx/app.ftl: lacks hello'],
    [
      'an extra id',
      { 'app.ftl': `${head}-brand-name = Q\nhello = Hi\nmore = More\n` },
      'xx/app.ftl: has extra more',
    ],
    [
      'an id in two files',
      { 'lock.ftl': `${head}hello = Hi\n` },
      'xx/lock.ftl: hello is also defined in app.ftl',
    ],
    [
      'a function call',
      { 'app.ftl': `${head}-brand-name = Q\nhello = { NUMBER($n) }\n` },
      'xx/app.ftl: hello calls the function NUMBER',
    ],
    [
      'a selector on another variable',
      { 'app.ftl': `${head}-brand-name = Q\nhello = { $n ->\n   *[other] x\n}\n` },
      'xx/app.ftl: hello selects on something other than $count or $you',
    ],
    [
      'an attribute',
      { 'app.ftl': `${head}-brand-name = Q\nhello = Hi\n    .title = T\n` },
      'xx/app.ftl: hello has attributes',
    ],
    ['no opening comment', { 'lock.ftl': '' }, 'xx/lock.ftl: does not open with a comment block'],
    ['a missing file', { 'lock.ftl': undefined }, 'xx/lock.ftl: missing'],
  ])('reports %s', (_name, overrides, problem) => {
    const xx = locale(overrides as Record<string, string>);
    for (const [k, v] of Object.entries(xx)) if (v === undefined) delete xx[k];
    expect(checkCatalogs({ en: locale(), xx })).toContain(problem);
  });
});
