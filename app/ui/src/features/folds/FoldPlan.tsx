import { useMemo, type MouseEvent } from 'react';
import { renderMarkdown } from '../viewer';

/** The sanitised HTML with images as their alt text and links as inert text with a tooltip. */
export function planHtml(markdown: string): string {
  const template = document.createElement('template');
  template.innerHTML = renderMarkdown(markdown);
  for (const img of [...template.content.querySelectorAll('img')]) {
    const span = document.createElement('span');
    span.className = 'fold-md__image';
    span.textContent = img.getAttribute('alt') ?? '';
    img.replaceWith(span);
  }
  for (const a of template.content.querySelectorAll('a')) {
    const href = a.getAttribute('href');
    if (href !== null) a.setAttribute('title', href);
  }
  return template.innerHTML;
}

// Links in a plan come from agents: they are shown, never followed.
const inert = (e: MouseEvent) => {
  if ((e.target as Element).closest('a')) e.preventDefault();
};

export function FoldPlan({ plan }: { plan: string }) {
  const html = useMemo(() => planHtml(plan), [plan]);
  return <div className="fold-md" onClick={inert} dangerouslySetInnerHTML={{ __html: html }} />;
}
