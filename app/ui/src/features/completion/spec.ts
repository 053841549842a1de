// The shape of a command's completion file, its checker, and the walk along the typed words.

export type SpecGenerator =
  { kind: 'npmScripts' } | { kind: 'makeTargets' } | { kind: 'script'; argv: string[] };

export type SpecSuggestion = string | { name: string; description?: string };

export interface SpecArg {
  name: string;
  description?: string;
  template?: 'filepaths' | 'folders';
  isVariadic?: boolean;
  isOptional?: boolean;
  suggestions?: SpecSuggestion[];
  generators?: SpecGenerator[];
}

export interface SpecOption {
  name: string | string[];
  description?: string;
  args?: SpecArg | SpecArg[];
}

export interface SpecSubcommand {
  name: string | string[];
  description?: string;
  subcommands?: SpecSubcommand[];
  options?: SpecOption[];
  args?: SpecArg | SpecArg[];
  priority?: number;
}

export interface CompletionSpec extends SpecSubcommand {
  description: string;
}

export const namesOf = (item: { name: string | string[] }): string[] =>
  typeof item.name === 'string' ? [item.name] : item.name;

export const argsOf = (item: { args?: SpecArg | SpecArg[] }): SpecArg[] =>
  item.args === undefined ? [] : Array.isArray(item.args) ? item.args : [item.args];

// ---- checking a loaded file ------------------------------------------------------------------

const isObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

function checkMembers(v: Record<string, unknown>, allowed: string[], at: string, out: string[]) {
  for (const key of Object.keys(v)) {
    if (!allowed.includes(key)) out.push(`${at}: unknown member "${key}"`);
  }
}

function checkName(v: unknown, at: string, out: string[]) {
  const ok =
    (typeof v === 'string' && v !== '') ||
    (Array.isArray(v) && v.length > 0 && v.every((n) => typeof n === 'string' && n !== ''));
  if (!ok) out.push(`${at}.name: a non-empty text or list of texts`);
}

function checkOptionalText(v: Record<string, unknown>, key: string, at: string, out: string[]) {
  if (key in v && typeof v[key] !== 'string') out.push(`${at}.${key}: a text`);
}

function checkOptionalBoolean(v: Record<string, unknown>, key: string, at: string, out: string[]) {
  if (key in v && typeof v[key] !== 'boolean') out.push(`${at}.${key}: true or false`);
}

function checkList(
  v: unknown,
  at: string,
  out: string[],
  each: (item: unknown, at: string) => void,
) {
  if (!Array.isArray(v)) {
    out.push(`${at}: a list`);
    return;
  }
  v.forEach((item, i) => each(item, `${at}[${i}]`));
}

function checkGenerator(v: unknown, at: string, out: string[]) {
  if (!isObject(v)) {
    out.push(`${at}: an object`);
    return;
  }
  if (v.kind === 'npmScripts' || v.kind === 'makeTargets') {
    checkMembers(v, ['kind'], at, out);
  } else if (v.kind === 'script') {
    checkMembers(v, ['kind', 'argv'], at, out);
    const argv = v.argv;
    if (!Array.isArray(argv) || argv.length === 0 || !argv.every((a) => typeof a === 'string')) {
      out.push(`${at}.argv: a non-empty list of texts`);
    }
  } else out.push(`${at}.kind: "npmScripts", "makeTargets" or "script"`);
}

function checkArg(v: unknown, at: string, out: string[]) {
  if (!isObject(v)) {
    out.push(`${at}: an object`);
    return;
  }
  checkMembers(
    v,
    ['name', 'description', 'template', 'isVariadic', 'isOptional', 'suggestions', 'generators'],
    at,
    out,
  );
  if (typeof v.name !== 'string' || v.name === '') out.push(`${at}.name: a non-empty text`);
  checkOptionalText(v, 'description', at, out);
  if ('template' in v && v.template !== 'filepaths' && v.template !== 'folders') {
    out.push(`${at}.template: "filepaths" or "folders"`);
  }
  checkOptionalBoolean(v, 'isVariadic', at, out);
  checkOptionalBoolean(v, 'isOptional', at, out);
  if ('suggestions' in v) {
    checkList(v.suggestions, `${at}.suggestions`, out, (s, sAt) => {
      if (typeof s === 'string' && s !== '') return;
      if (isObject(s) && typeof s.name === 'string' && s.name !== '') {
        checkMembers(s, ['name', 'description'], sAt, out);
        checkOptionalText(s, 'description', sAt, out);
        return;
      }
      out.push(`${sAt}: a text or {name, description}`);
    });
  }
  if ('generators' in v) {
    checkList(v.generators, `${at}.generators`, out, (g, gAt) => checkGenerator(g, gAt, out));
  }
}

function checkArgs(v: unknown, at: string, out: string[]) {
  if (Array.isArray(v)) v.forEach((a, i) => checkArg(a, `${at}[${i}]`, out));
  else checkArg(v, at, out);
}

function checkOption(v: unknown, at: string, out: string[]) {
  if (!isObject(v)) {
    out.push(`${at}: an object`);
    return;
  }
  checkMembers(v, ['name', 'description', 'args'], at, out);
  checkName(v.name, at, out);
  checkOptionalText(v, 'description', at, out);
  if ('args' in v) checkArgs(v.args, `${at}.args`, out);
}

function checkNode(v: unknown, at: string, out: string[]) {
  if (!isObject(v)) {
    out.push(`${at}: an object`);
    return;
  }
  checkMembers(v, ['name', 'description', 'subcommands', 'options', 'args', 'priority'], at, out);
  checkName(v.name, at, out);
  checkOptionalText(v, 'description', at, out);
  if ('priority' in v && (typeof v.priority !== 'number' || !Number.isFinite(v.priority))) {
    out.push(`${at}.priority: a number`);
  }
  if ('subcommands' in v) {
    checkList(v.subcommands, `${at}.subcommands`, out, (s, sAt) => checkNode(s, sAt, out));
  }
  if ('options' in v) {
    checkList(v.options, `${at}.options`, out, (o, oAt) => checkOption(o, oAt, out));
  }
  if ('args' in v) checkArgs(v.args, `${at}.args`, out);
}

/** Every way `value` differs from the shape of a completion file; empty when it is one. */
export function validateSpec(value: unknown): string[] {
  const out: string[] = [];
  checkNode(value, 'spec', out);
  if (isObject(value) && typeof value.description !== 'string') {
    out.push('spec.description: a text');
  }
  return out;
}

// ---- walking the typed words -----------------------------------------------------------------

export interface SpecWalk {
  /** The deepest subcommand (or the spec itself) the words led to. */
  node: SpecSubcommand;
  /** The argument the current word fills, if any. */
  arg: SpecArg | null;
  /** Subcommands that may come next (only before the node's first positional argument). */
  subcommands: SpecSubcommand[];
  /** Options that may come next (none after "--" or while an option waits for its value). */
  options: SpecOption[];
}

/** Where the complete `words` (the first being the command) leave the spec. */
export function walkSpec(spec: CompletionSpec, words: readonly string[]): SpecWalk {
  let node: SpecSubcommand = spec;
  let positional = 0;
  let pending: SpecArg[] = [];
  let endOfOptions = false;
  for (const word of words.slice(1)) {
    if (pending.length > 0) {
      pending = pending.slice(1);
      continue;
    }
    if (!endOfOptions && word === '--') {
      endOfOptions = true;
      continue;
    }
    if (!endOfOptions && word.startsWith('-') && word.length > 1) {
      const eq = word.indexOf('=');
      const name = eq >= 0 ? word.slice(0, eq) : word;
      const option = (node.options ?? []).find((o) => namesOf(o).includes(name));
      if (option && eq < 0) pending = argsOf(option).filter((a) => !a.isOptional);
      continue;
    }
    if (positional === 0) {
      const sub = (node.subcommands ?? []).find((s) => namesOf(s).includes(word));
      if (sub) {
        node = sub;
        continue;
      }
    }
    positional++;
  }
  if (pending.length > 0) return { node, arg: pending[0], subcommands: [], options: [] };
  const args = argsOf(node);
  const last = args[args.length - 1];
  const arg = args[positional] ?? (last?.isVariadic && positional >= args.length ? last : null);
  return {
    node,
    arg,
    subcommands: positional === 0 ? (node.subcommands ?? []) : [],
    options: endOfOptions ? [] : (node.options ?? []),
  };
}
