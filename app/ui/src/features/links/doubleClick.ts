import type { UiAuditRequest } from '../../bridge/types';
import { quoteForShell } from '../../lib/shellWords';
import { resolvePath } from './paths';

// A double-click on a folder name while the shell waits at its prompt types a `cd` into it.

export interface FolderDoubleClickOptions {
  /** The terminal's selected text (the word the double-click selected). */
  selection(): string;
  cwd(): string | null;
  /** Session running, the shell waiting for input, normal screen. */
  atPrompt(): boolean;
  isDir(path: string): Promise<boolean>;
  send(data: string): void;
  clearSelection(): void;
  record(request: UiAuditRequest): unknown;
}

export interface ClickModifiers {
  button: number;
  altKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

export const maxFolderTextLength = 1024;

/** The selected text as a folder name to try, or null when it cannot be one. */
export function folderText(selection: string): string | null {
  const text = selection.trim();
  if (text === '' || text.length > maxFolderTextLength || /[\s\0]/.test(text)) return null;
  return text.replace(/(?<=.)\/+$/, '');
}

/** Handles one double-click; answers whether a `cd` was typed. */
export async function handleFolderDoubleClick(
  event: ClickModifiers,
  options: FolderDoubleClickOptions,
): Promise<boolean> {
  if (event.button !== 0 || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
    return false;
  }
  if (!options.atPrompt()) return false;
  const text = folderText(options.selection());
  if (text === null) return false;
  const folder = resolvePath(text, options.cwd());
  if (folder === null) return false;
  const isDir = await options.isDir(folder).catch(() => false);
  // The shell may have started a command while the core was asked.
  if (isDir !== true || !options.atPrompt()) return false;
  options.send(`cd ${quoteForShell(folder, false)}\r`);
  options.clearSelection();
  void options.record({
    action: 'ui.terminal.cd',
    details: { via: 'double-click', relative: !text.startsWith('/') && !text.startsWith('~') },
  });
  return true;
}

/** Listens for double-clicks on the terminal's element; answers the function that stops it. */
export function attachFolderDoubleClick(
  element: HTMLElement,
  options: FolderDoubleClickOptions,
): () => void {
  const onDoubleClick = (event: MouseEvent) => void handleFolderDoubleClick(event, options);
  element.addEventListener('dblclick', onDoubleClick);
  return () => element.removeEventListener('dblclick', onDoubleClick);
}
