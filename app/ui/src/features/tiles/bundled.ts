// The tiles carried in the interface: each folder under app/ui/tiles/ with its tile.json, main.js
// and locales/<locale>/tile.ftl, read as text at build time.
import type { LocalTile } from '../../bridge/types';

const files = import.meta.glob<string>(
  ['../../../tiles/*/tile.json', '../../../tiles/*/main.js', '../../../tiles/*/locales/*/tile.ftl'],
  { query: '?raw', import: 'default', eager: true },
);

/** The carried tiles in folder order, as the local folder reader would give them. */
export function bundledTiles(): LocalTile[] {
  const folders = new Map<string, LocalTile>();
  for (const [path, text] of Object.entries(files)) {
    const [folder, ...rest] = path.slice('../../../tiles/'.length).split('/');
    let tile = folders.get(folder);
    if (!tile) {
      tile = { folder, manifest: null, code: null, locales: {}, error: null };
      folders.set(folder, tile);
    }
    if (rest[0] === 'tile.json') tile.manifest = text;
    else if (rest[0] === 'main.js') tile.code = text;
    else tile.locales[rest[1]] = text;
  }
  return [...folders.values()].sort((a, b) => (a.folder < b.folder ? -1 : 1));
}
