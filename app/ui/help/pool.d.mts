import type { Plugin } from 'vite';
import type { HelpPoolDocument } from '../src/features/help/pool';

export const helpCategories: readonly string[];
export const helpAudiences: readonly string[];
export function parseArticle(text: string): {
  fields: Record<string, string | string[]>;
  body: string;
};
export function buildHelpPool(dir: string, locale?: string): HelpPoolDocument;
export function helpPoolPlugin(dir?: string): Plugin;
