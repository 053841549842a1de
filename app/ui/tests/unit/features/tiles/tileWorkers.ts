// Runs tile worker scripts in the test process: the real runtime and packaged code, with a fake
// worker global whose messages travel by structured copy on later turns, as a worker's do.
import type { SpawnTileWorker, TileWorkerHandle } from '../../../../src/features/tiles';
import { packageTileScript } from '../../../../src/features/tiles';

export interface InProcessSpawn extends SpawnTileWorker {
  started: string[];
}

/** `globals` are further members of the fake worker global, such as the ways out a worker has. */
export function inProcessSpawn(globals: Record<string, unknown> = {}): InProcessSpawn {
  const started: string[] = [];
  const spawn = ((script: string, name: string) => {
    started.push(name);
    const listeners: ((event: { data: unknown }) => void)[] = [];
    let ended = false;
    const handle: TileWorkerHandle = {
      postMessage(message) {
        const data = structuredClone(message);
        setTimeout(() => {
          if (!ended) for (const listener of listeners) listener({ data });
        }, 0);
      },
      terminate() {
        ended = true;
      },
      onmessage: null,
      onerror: null,
    };
    const scope = {
      ...globals,
      navigator: {},
      postMessage(message: unknown) {
        const data = structuredClone(message);
        setTimeout(() => {
          if (!ended) handle.onmessage?.({ data });
        }, 0);
      },
      addEventListener(type: string, listener: (event: { data: unknown }) => void) {
        if (type === 'message') listeners.push(listener);
      },
    };
    try {
      new Function('self', script)(scope);
    } catch (error) {
      setTimeout(() => handle.onerror?.({ message: (error as Error).message }), 0);
    }
    return handle;
  }) as InProcessSpawn;
  spawn.started = started;
  return spawn;
}

/** The worker script of a tile's code; throws when the code does not package. */
export function scriptOf(code: string): string {
  const packaged = packageTileScript(code);
  if (!packaged.ok) throw new Error(packaged.error);
  return packaged.source;
}

/** A tile folder as the core's scan gives it. */
export function tileFolder(
  folder: string,
  manifest: Record<string, unknown> | string | null,
  code: string | null = null,
  locales: Record<string, string> = {},
) {
  return {
    folder,
    manifest:
      manifest === null || typeof manifest === 'string' ? manifest : JSON.stringify(manifest),
    code,
    locales,
    error: null,
  };
}

/** Waits for `check` to hold, generously for a loaded machine: the checks wait on workers. */
export async function until(check: () => boolean, what: string): Promise<void> {
  const deadline = performance.now() + 20000;
  while (!check() && performance.now() < deadline) await new Promise((r) => setTimeout(r, 5));
  if (!check()) throw new Error(`timed out waiting for ${what}`);
}
