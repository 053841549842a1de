import type { Json } from '../../bridge/types';

/** A stored shell profile; the optional members are present only when not empty. */
export type ShellProfile = {
  id: string;
  name: string;
  shell: string;
  args?: string[];
  cwd?: string;
  env?: Record<string, string>;
};

/** The profile form as typed: arguments and environment are one entry per line. */
export interface ProfileForm {
  id: string | null;
  name: string;
  shell: string;
  args: string;
  cwd: string;
  env: string;
}

export type ProfileFormError =
  | { id: 'profile-error-name' }
  | { id: 'profile-error-shell' }
  | { id: 'profile-error-env'; line: number };

/** The stored profiles that have at least the shape of one; a damaged value reads as none. */
export function storedProfiles(value: Json | undefined): ShellProfile[] {
  if (!Array.isArray(value)) return [];
  return value.filter(
    (p): p is Json & ShellProfile =>
      typeof p === 'object' && p !== null && !Array.isArray(p) && typeof p.id === 'string',
  );
}

export function emptyForm(shell = ''): ProfileForm {
  return { id: null, name: '', shell, args: '', cwd: '', env: '' };
}

export function formFromProfile(p: ShellProfile): ProfileForm {
  return {
    id: p.id,
    name: String(p.name ?? ''),
    shell: String(p.shell ?? ''),
    args: Array.isArray(p.args) ? p.args.join('\n') : '',
    cwd: typeof p.cwd === 'string' ? p.cwd : '',
    env:
      p.env && typeof p.env === 'object'
        ? Object.entries(p.env)
            .map(([k, v]) => `${k}=${v}`)
            .join('\n')
        : '',
  };
}

/** The shell and its arguments as one line, for the profile list. */
export function profileCommandLine(p: ShellProfile): string {
  return [p.shell, ...(Array.isArray(p.args) ? p.args : [])].join(' ');
}

const envName = /^[A-Za-z_][A-Za-z0-9_]*$/;

/**
 * The environment typed one NAME=value per line. Blank lines are skipped; a later line for the same
 * name wins; the value is everything after the first "=", so values may hold "=" themselves. The
 * first bad line is reported by its 1-based number among all lines.
 */
export function parseEnvLines(
  text: string,
): { ok: true; env: Record<string, string> } | { ok: false; line: number } {
  const env: Record<string, string> = {};
  const lines = text.split(/\r\n|\r|\n/);
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i].trim();
    if (line === '') continue;
    const at = line.indexOf('=');
    const name = at >= 1 ? line.slice(0, at).trim() : '';
    if (!envName.test(name)) return { ok: false, line: i + 1 };
    env[name] = line.slice(at + 1);
  }
  return { ok: true, env };
}

// The core allows 64 characters in an id; 56 leaves room for a "-NN" suffix.
const maxIdStem = 56;

/**
 * A new profile id from its name: lower-cased and decomposed (NFKD, so ligatures and
 * compatibility forms become plain letters), every run of characters other than a-z and 0-9 one
 * "-"; "profile" when nothing is left. A taken id gets "-2", "-3", … until it is free.
 */
export function profileIdFor(name: string, taken: Iterable<string>): string {
  const stem =
    name
      .toLowerCase()
      .normalize('NFKD')
      .replace(/[^a-z0-9]+/g, '-')
      .replace(/^-+|-+$/g, '')
      .slice(0, maxIdStem) || 'profile';
  const used = new Set(taken);
  if (!used.has(stem)) return stem;
  let n = 2;
  while (used.has(`${stem}-${n}`)) n++;
  return `${stem}-${n}`;
}

/**
 * The profile a filled form saves, or the first problem in the order name, shell, environment.
 * `others` are the ids already in use by the other profiles.
 */
export function profileFromForm(
  form: ProfileForm,
  others: Iterable<string>,
): { ok: true; profile: ShellProfile } | { ok: false; error: ProfileFormError } {
  const name = form.name.trim();
  if (name === '') return { ok: false, error: { id: 'profile-error-name' } };
  const shell = form.shell.trim();
  if (shell === '') return { ok: false, error: { id: 'profile-error-shell' } };
  const env = parseEnvLines(form.env);
  if (!env.ok) return { ok: false, error: { id: 'profile-error-env', line: env.line } };
  const profile: ShellProfile = { id: form.id ?? profileIdFor(name, others), name, shell };
  const args = form.args
    .split(/\r\n|\r|\n/)
    .map((a) => a.trim())
    .filter((a) => a !== '');
  if (args.length > 0) profile.args = args;
  const cwd = form.cwd.trim();
  if (cwd !== '') profile.cwd = cwd;
  if (Object.keys(env.env).length > 0) profile.env = env.env;
  return { ok: true, profile };
}

/** The list with `profile` in place of the entry with its id, or appended when it is new. */
export function withProfile(list: readonly ShellProfile[], profile: ShellProfile): ShellProfile[] {
  const at = list.findIndex((p) => p.id === profile.id);
  if (at < 0) return [...list, profile];
  return list.map((p, i) => (i === at ? profile : p));
}
