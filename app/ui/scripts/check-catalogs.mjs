// Checks that every locale under locales/ holds exactly the English message ids, file by file,
// and that each catalog keeps the catalog rules. Exits non-zero and lists the problems otherwise.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkCatalogs } from './catalog-rules.mjs';

const root = fileURLToPath(new URL('../locales/', import.meta.url));
const locales = {};
for (const code of readdirSync(root)) {
  const dir = join(root, code);
  if (!statSync(dir).isDirectory()) continue;
  locales[code] = {};
  for (const file of readdirSync(dir)) {
    if (file.endsWith('.ftl')) locales[code][file] = readFileSync(join(dir, file), 'utf8');
  }
}
const problems = checkCatalogs(locales);
for (const line of problems) console.error(line);
if (problems.length > 0) {
  console.error(`catalog check failed: ${problems.length} problem(s)`);
  process.exit(1);
}
console.log(`catalogs consistent: ${Object.keys(locales).sort().join(', ')}`);
