import { renderMarkdown } from '../viewer';

/**
 * The HTML of an article's body. Articles are Markdown with paragraphs, lists and fenced blocks,
 * so they go through the same Markdown and sanitising pipeline as documents in the viewer rather
 * than being shown with their marks as plain text.
 */
export function renderHelpBody(body: string): string {
  return renderMarkdown(body);
}
