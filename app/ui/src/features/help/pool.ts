import document from 'virtual:quorvane-help';

export type HelpCategory =
  | 'getting-started'
  | 'appearance'
  | 'settings'
  | 'terminal'
  | 'ai'
  | 'tiles'
  | 'developers'
  | 'security';

export interface HelpArticle {
  id: string;
  title: string;
  summary: string;
  /** Markdown. */
  body: string;
  category: HelpCategory;
  tags: string[];
  audience: string[];
  /** Ids of other articles on the same subject. */
  related: string[];
  /** The places of the interface that open this article. */
  anchors: string[];
  locale: string;
  /** YYYY-MM-DD. */
  updated: string;
}

export interface HelpPoolDocument {
  _meta: {
    generatedFrom: string;
    pool: string;
    locale: string;
    retired: number;
    schemaVersion: number;
    updated: string;
  };
  entries: HelpArticle[];
}

/** The English pool, generated from help/en/*.md when the interface is built. */
export const helpPool: HelpPoolDocument = document;

/** Pools by locale code; a locale without one of its own reads the English pool. */
export const helpPools: Readonly<Record<string, readonly HelpArticle[]>> = { en: document.entries };

/** The anchors of the places of the shell that open an article. */
export const helpAnchors = {
  welcome: 'shell.welcome',
  theme: 'shell.theme',
  language: 'shell.language',
  activity: 'shell.activity',
  settings: 'shell.settings',
  tabs: 'shell.tabs',
  tiles: 'shell.tiles',
} as const;

export interface HelpMatch {
  entry: HelpArticle;
  /** True when the article is the English one shown for another locale. */
  fallback: boolean;
}

function inPool(pool: readonly HelpArticle[] | undefined, anchor: string) {
  return pool?.find((a) => a.anchors.includes(anchor));
}

/** The article an anchor opens: the locale's own first, then the English one. */
export function findHelp(
  anchor: string,
  locale = 'en',
  pools: Readonly<Record<string, readonly HelpArticle[]>> = helpPools,
): HelpMatch | null {
  const own = Object.hasOwn(pools, locale) ? inPool(pools[locale], anchor) : undefined;
  if (own) return { entry: own, fallback: false };
  const english = inPool(pools.en, anchor);
  return english ? { entry: english, fallback: locale !== 'en' } : null;
}
