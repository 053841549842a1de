// Paths inside documents: links and images name files relative to the document's own folder.

/** The folder of a path ("/" for a file at the root). */
export function folderOf(path: string): string {
  const at = path.lastIndexOf('/');
  return at <= 0 ? '/' : path.slice(0, at);
}

export function lastSegment(path: string): string {
  const parts = path.split('/').filter((p) => p !== '');
  return parts[parts.length - 1] ?? '';
}

/**
 * A link or image target as a file path: the part before "#" and "?", URI-decoded; absolute and
 * "~" paths as they are, others joined to `folder` with "." dropped and ".." going up.
 */
export function resolveDocPath(target: string, folder: string): string {
  let path = target.split(/[?#]/)[0];
  try {
    path = decodeURIComponent(path);
  } catch {
    // A stray "%" is taken literally.
  }
  if (path.startsWith('/') || path === '~' || path.startsWith('~/')) return path;
  const parts = folder.split('/').filter((p) => p !== '');
  for (const part of path.split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') parts.pop();
    else parts.push(part);
  }
  return `/${parts.join('/')}`;
}

/**
 * Short tab labels: each path's last segment, growing by one segment at a time where two labels
 * are equal, until all differ or nothing can grow.
 */
export function shortLabels(paths: string[]): string[] {
  const segments = paths.map((p) => p.split('/').filter((s) => s !== ''));
  const take = segments.map(() => 1);
  const label = (i: number) => segments[i].slice(-take[i]).join('/');
  for (let round = 0; round < 64; round++) {
    const labels = paths.map((_, i) => label(i));
    let grew = false;
    labels.forEach((l, i) => {
      const clash = labels.some((other, j) => j !== i && other === l);
      if (clash && take[i] < segments[i].length) {
        take[i] += 1;
        grew = true;
      }
    });
    if (!grew) break;
  }
  return paths.map((p, i) => label(i) || p);
}
