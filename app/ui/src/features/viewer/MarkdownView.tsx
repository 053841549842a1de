import { useEffect, useMemo, useRef, type MouseEvent } from 'react';
import type { DocumentClient } from '../../bridge/terminal';
import type { Translate } from '../i18n';
import { headingSlug, renderMarkdown } from './markdown';
import { folderOf, resolveDocPath } from './paths';

const external = /^(https?|mailto):/i;

/** The media type of an image by its file extension. */
export function imageType(path: string): string {
  const ext = path.slice(path.lastIndexOf('.') + 1).toLowerCase();
  if (ext === 'jpg' || ext === 'jpeg') return 'image/jpeg';
  if (ext === 'gif') return 'image/gif';
  if (ext === 'webp') return 'image/webp';
  return 'image/png';
}

/** Gives every heading an id from its text; repeated slugs get "-1", "-2" ... */
export function numberHeadings(root: ParentNode): void {
  const seen = new Map<string, number>();
  for (const h of root.querySelectorAll('h1, h2, h3, h4, h5, h6')) {
    const slug = headingSlug(h.textContent ?? '');
    const n = seen.get(slug) ?? 0;
    seen.set(slug, n + 1);
    h.id = n === 0 ? slug : `${slug}-${n}`;
  }
}

export interface MarkdownViewProps {
  text: string;
  path: string;
  api: DocumentClient;
  t: Translate;
  onOpenPath(path: string): void;
  onOpenExternal(url: string): void;
}

export function MarkdownView({
  text,
  path,
  api,
  t,
  onOpenPath,
  onOpenExternal,
}: MarkdownViewProps) {
  const ref = useRef<HTMLDivElement>(null);
  const html = useMemo(() => renderMarkdown(text), [text]);

  useEffect(() => {
    const root = ref.current!;
    numberHeadings(root);
    const urls: string[] = [];
    let live = true;
    const note = (img: HTMLImageElement, fallback: string) => {
      const span = document.createElement('span');
      span.className = 'viewer__image-note';
      span.textContent = img.alt || fallback;
      img.replaceWith(span);
    };
    for (const img of root.querySelectorAll('img')) {
      const src = img.getAttribute('src') ?? '';
      if (src.startsWith('data:image/')) continue;
      if (external.test(src)) {
        note(img, t('viewer-remote-image'));
        continue;
      }
      img.removeAttribute('src');
      const file = resolveDocPath(src, folderOf(path));
      api
        .docImage(file)
        .then((bytes) => {
          if (!live) return;
          const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: imageType(file) }));
          urls.push(url);
          img.src = url;
        })
        .catch(() => {
          if (live) note(img, t('viewer-image-missing'));
        });
    }
    return () => {
      live = false;
      for (const url of urls) URL.revokeObjectURL(url);
    };
  }, [html, path, api, t]);

  const onClick = (e: MouseEvent) => {
    const a = (e.target as Element).closest?.('a');
    if (!a || !ref.current?.contains(a)) return;
    e.preventDefault();
    e.stopPropagation();
    const href = a.getAttribute('href') ?? '';
    if (href === '') return;
    if (href.startsWith('#')) {
      let id = href.slice(1);
      try {
        id = decodeURIComponent(id);
      } catch {
        // Taken literally.
      }
      [...ref.current.querySelectorAll('[id]')].find((el) => el.id === id)?.scrollIntoView();
    } else if (external.test(href)) onOpenExternal(href);
    else onOpenPath(resolveDocPath(href, folderOf(path)));
  };

  return (
    <div
      ref={ref}
      className="viewer__markdown"
      dir="auto"
      onClick={onClick}
      dangerouslySetInnerHTML={{ __html: html }}
    />
  );
}
