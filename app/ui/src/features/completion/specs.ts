import aliasTable from '../../../specs/aliases.json';
import { validateSpec, type CompletionSpec } from './spec';

// The built-in command library: one file per command, each fetched the first time its command is
// completed and kept for the life of the page; the small alias table ships in the main script.

export type SpecLoader = () => Promise<unknown>;

export interface SpecLibrary {
  /** The spec for a command name (its own, else through an alias), or null. */
  loadSpec(name: string): Promise<CompletionSpec | null>;
  /** Every spec name and every alias whose target exists, sorted. */
  specNames(): string[];
}

const specFile = /\/([^/]+)\.json$/;

/** A library over spec loaders keyed by name and an alias table (alias to spec name). */
export function createSpecLibrary(
  loaders: ReadonlyMap<string, SpecLoader>,
  aliases: Readonly<Record<string, string>>,
): SpecLibrary {
  const cache = new Map<string, Promise<CompletionSpec | null>>();
  const resolve = (name: string): string | null => {
    if (loaders.has(name)) return name;
    const target = Object.hasOwn(aliases, name) ? aliases[name] : undefined;
    return target !== undefined && loaders.has(target) ? target : null;
  };
  const names = [
    ...new Set([...loaders.keys(), ...Object.keys(aliases).filter((a) => resolve(a) !== null)]),
  ].sort();
  return {
    loadSpec(name) {
      const key = resolve(name);
      if (key === null) return Promise.resolve(null);
      const known = cache.get(key);
      if (known) return known;
      const loading = loaders.get(key)!()
        .then((value) => {
          const problems = validateSpec(value);
          if (problems.length > 0) throw new Error(problems.join('; '));
          return value as CompletionSpec;
        })
        .catch((error: unknown) => {
          // Forgotten, so that a later completion of the command tries again.
          cache.delete(key);
          console.warn(`[completion] spec ${key} could not be loaded`, error);
          return null;
        });
      cache.set(key, loading);
      return loading;
    },
    specNames: () => names,
  };
}

/** Loaders keyed by spec name from a glob of `specs/<name>.json` modules. */
export function loadersFromGlob(glob: Record<string, SpecLoader>): Map<string, SpecLoader> {
  const out = new Map<string, SpecLoader>();
  for (const [path, load] of Object.entries(glob)) {
    const name = specFile.exec(path)?.[1];
    if (name && name !== 'aliases') out.set(name, load);
  }
  return out;
}

let builtIn: SpecLibrary | null = null;

/** The library of the specs carried in the program, created on first use. */
export function builtInSpecs(): SpecLibrary {
  builtIn ??= createSpecLibrary(
    loadersFromGlob(
      import.meta.glob<unknown>(['../../../specs/*.json', '!../../../specs/aliases.json'], {
        import: 'default',
      }),
    ),
    aliasTable as Record<string, string>,
  );
  return builtIn;
}
