// Where the page's build writes and the browser specs find it: QUORVANE_UI_BUILD (a build tree's
// app/ui), by default build/app/ui at the top of the checkout, the folder of the default build.
// The page goes into dist/ there, the page's half of the window shell's bridge into bootstrap/.
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const uiBuildFolder = () =>
  resolve(
    process.env.QUORVANE_UI_BUILD || fileURLToPath(new URL('../../build/app/ui', import.meta.url)),
  );
