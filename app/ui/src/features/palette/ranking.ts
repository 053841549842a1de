// Ranking of palette entries against what the user typed.

export interface PaletteItem {
  id: string;
  title: string;
  category: string;
}

const wordBreak = /[\s\-–—/.,:()]+/;

/**
 * 4 prefix, 3 word prefix, 2 substring, 1 the query's letters in order, 0 no match. Both texts
 * are expected lower-cased already.
 */
export function scoreMatch(text: string, query: string): 0 | 1 | 2 | 3 | 4 {
  if (text.startsWith(query)) return 4;
  if (text.split(wordBreak).some((w) => w !== '' && w.startsWith(query))) return 3;
  if (text.includes(query)) return 2;
  let at = 0;
  for (const ch of query) {
    if (ch.trim() === '') continue;
    const found = text.indexOf(ch, at);
    if (found < 0) return 0;
    at = found + ch.length;
  }
  return 1;
}

export const maxShown = 50;

/**
 * The items that match, best first; equal scores keep list order. With nothing typed, the
 * recently run commands lead in recent order and the rest follow in list order.
 */
export function rankCommands(
  items: readonly PaletteItem[],
  query: string,
  recent: readonly string[],
  locale?: string,
): PaletteItem[] {
  const q = query.trim().toLocaleLowerCase(locale);
  if (q === '') {
    const rank = (id: string) => {
      const i = recent.indexOf(id);
      return i < 0 ? recent.length : i;
    };
    return items
      .map((item, index) => ({ item, index, r: rank(item.id) }))
      .sort((a, b) => a.r - b.r || a.index - b.index)
      .map((x) => x.item);
  }
  return items
    .map((item, index) => {
      const title = scoreMatch(item.title.toLocaleLowerCase(locale), q);
      const other = Math.max(
        scoreMatch(item.category.toLocaleLowerCase(locale), q),
        scoreMatch(item.id.toLowerCase(), q),
      );
      return { item, index, score: Math.max(title, other - 0.5) };
    })
    .filter((x) => x.score > 0.5)
    .sort((a, b) => b.score - a.score || a.index - b.index)
    .map((x) => x.item);
}
