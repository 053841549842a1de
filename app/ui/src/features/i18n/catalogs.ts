import catalogList from './catalogFiles.json';

// The catalogs are compiled into the bundle as text: nothing is fetched at run time.
const files = import.meta.glob('../../../locales/*/*.ftl', {
  query: '?raw',
  import: 'default',
  eager: true,
}) as Record<string, string>;

/** The catalog files of a locale, in the order they are joined into one resource. */
export const catalogFiles: readonly string[] = catalogList;

function collect(): Record<string, string> {
  const byLocale = new Map<string, Map<string, string>>();
  for (const [path, text] of Object.entries(files)) {
    const parts = path.split('/');
    const file = parts[parts.length - 1];
    const code = parts[parts.length - 2];
    if (!byLocale.has(code)) byLocale.set(code, new Map());
    byLocale.get(code)!.set(file, text);
  }
  const out: Record<string, string> = {};
  for (const [code, texts] of byLocale) {
    out[code] = catalogFiles
      .filter((f) => texts.has(f))
      .map((f) => texts.get(f)!)
      .join('\n');
  }
  return out;
}

/** Each locale's files joined with one line break between two files. */
export const catalogText: Readonly<Record<string, string>> = collect();
