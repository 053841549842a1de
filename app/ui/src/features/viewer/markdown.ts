import DOMPurify from 'dompurify';
import { marked } from 'marked';

// Markdown from files and agents is untrusted: it is turned into HTML and then sanitised, with
// everything that could run code, restyle the page or submit anything taken out.

const forbiddenTags = [
  'style',
  'script',
  'iframe',
  'object',
  'embed',
  'form',
  'button',
  'textarea',
  'select',
  'link',
  'meta',
  'base',
];

export function renderMarkdown(text: string): string {
  const html = marked.parse(text, { gfm: true, breaks: false, async: false }) as string;
  return DOMPurify.sanitize(html, {
    USE_PROFILES: { html: true },
    FORBID_TAGS: forbiddenTags,
    FORBID_ATTR: ['style', 'srcset'],
  });
}

/** The anchor id of a heading: lower case, letters, numbers, blanks and "-" kept, blanks to "-". */
export function headingSlug(text: string): string {
  return text
    .trim()
    .toLowerCase()
    .replace(/[^\p{L}\p{N}\s-]/gu, '')
    .replace(/\s+/g, '-');
}
