// Checks that every locale under locales/ holds exactly the English message ids, file by file,
// that each catalog keeps the catalog rules, and that every translation keeps the variables its
// English message shows, references only what its locale defines and is not left in English; the
// catalogs of the tiles carried under tiles/ are held to the same rules. Exits non-zero and lists
// the problems otherwise.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { catalogFiles, checkCatalogs, checkTileCatalogs } from './catalog-rules.mjs';

function readLocales(root) {
  const locales = {};
  for (const code of readdirSync(root)) {
    const dir = join(root, code);
    if (!statSync(dir).isDirectory()) continue;
    locales[code] = {};
    for (const file of readdirSync(dir)) {
      if (file.endsWith('.ftl')) locales[code][file] = readFileSync(join(dir, file), 'utf8');
    }
  }
  return locales;
}

const locales = readLocales(fileURLToPath(new URL('../locales/', import.meta.url)));
const problems = checkCatalogs(locales, { files: catalogFiles });
const checked = [`locales: ${Object.keys(locales).sort().join(', ')}`];

const tilesRoot = fileURLToPath(new URL('../tiles/', import.meta.url));
for (const tile of existsSync(tilesRoot) ? readdirSync(tilesRoot).sort() : []) {
  const root = join(tilesRoot, tile, 'locales');
  if (!existsSync(root)) continue;
  const tileLocales = readLocales(root);
  problems.push(...checkTileCatalogs(tile, tileLocales));
  checked.push(`tiles/${tile}: ${Object.keys(tileLocales).sort().join(', ')}`);
}

for (const line of problems) console.error(line);
if (problems.length > 0) {
  console.error(`catalog check failed: ${problems.length} problem(s)`);
  process.exit(1);
}
console.log(`catalogs consistent: ${checked.join('; ')}`);
