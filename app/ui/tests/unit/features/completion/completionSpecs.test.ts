// @vitest-environment node
import { readFileSync, readdirSync } from 'node:fs';
import { describe, expect, test } from 'vitest';
import {
  builtInSpecs,
  validateSpec,
  type CompletionSpec,
  type SpecArg,
  type SpecSubcommand,
} from '../../../../src/features/completion';

// The command library carried in the program: every file has the shape the engine reads, and the
// names, priorities, top-level subcommands, aliases and generators are the fixed ones.

const specDir = new URL('../../../../specs/', import.meta.url);
const read = (file: string): unknown => JSON.parse(readFileSync(new URL(file, specDir), 'utf8'));
const files = readdirSync(specDir)
  .filter((f) => f.endsWith('.json') && f !== 'aliases.json')
  .sort();
const specs = new Map(files.map((f) => [f.slice(0, -5), read(f) as CompletionSpec]));

const library: [string, string, number?][] = [
  ['brew', 'Homebrew package manager'],
  ['cargo', 'Rust package manager', 70],
  ['cat', 'Print files'],
  ['cd', 'Change folder'],
  ['chmod', 'Change permissions'],
  ['chown', 'Change owner'],
  ['code', 'Visual Studio Code'],
  ['cp', 'Copy files'],
  ['curl', 'Transfer URLs'],
  ['df', 'Disk free space'],
  ['docker', 'Containers', 70],
  ['du', 'Disk usage'],
  ['echo', 'Print text'],
  ['find', 'Find files'],
  ['gh', 'GitHub on the command line'],
  ['git', 'Distributed version control', 80],
  ['go', 'Go toolchain'],
  ['grep', 'Search text'],
  ['head', 'First lines of files'],
  ['kill', 'Send a signal to processes'],
  ['kubectl', 'Kubernetes command line', 60],
  ['less', 'View files page by page'],
  ['ln', 'Make links'],
  ['ls', 'List folder contents'],
  ['make', 'Run Makefile targets'],
  ['man', 'Show manual pages'],
  ['mkdir', 'Create folders'],
  ['mv', 'Move or rename'],
  ['node', 'JavaScript runtime'],
  ['npm', 'Node package manager', 70],
  ['npx', 'Run a package binary'],
  ['open', 'Open files and apps (macOS)'],
  ['pip', 'Python package installer'],
  ['pnpm', 'Fast, disk-efficient package manager', 70],
  ['ps', 'List processes'],
  ['python', 'Python interpreter'],
  ['rm', 'Remove files'],
  ['rmdir', 'Remove empty folders'],
  ['rustup', 'Rust toolchain installer'],
  ['scp', 'Secure copy'],
  ['ssh', 'Secure shell'],
  ['tail', 'Last lines of files'],
  ['tar', 'Archive files'],
  ['tmux', 'Terminal multiplexer'],
  ['touch', 'Create files or update times'],
  ['unzip', 'Extract zip archives'],
  ['vim', 'Text editor'],
  ['wget', 'Download files'],
  ['which', 'Locate a command'],
  ['yarn', 'Yarn package manager', 70],
  ['zip', 'Create zip archives'],
];

const names = (n: { name: string | string[] }) => (typeof n.name === 'string' ? [n.name] : n.name);

describe('command specs', () => {
  test('the library holds exactly the 51 commands', () => {
    expect([...specs.keys()]).toEqual(library.map(([name]) => name));
  });

  test.each(library)(
    '%s loads, has the spec shape, its description and priority',
    (name, description, priority) => {
      const spec = specs.get(name)!;
      expect(validateSpec(spec)).toEqual([]);
      expect(names(spec)[0]).toBe(name);
      expect(spec.description).toBe(description);
      expect(spec.priority).toBe(priority);
    },
  );

  test.each<[string, string[]]>([
    ['grep', ['grep', 'egrep']],
    ['pip', ['pip', 'pip3']],
    ['python', ['python', 'python3']],
    ['vim', ['vim', 'nvim', 'vi']],
  ])('%s is named %j', (name, all) => {
    expect(names(specs.get(name)!)).toEqual(all);
  });

  test('the checker names what is wrong', () => {
    expect(
      validateSpec({
        name: [],
        description: 1,
        priority: '50',
        extra: true,
        subcommands: [{ name: 'x', args: { name: 'a', template: 'files', isVariadic: 'yes' } }],
        options: [
          { name: '-o', args: [{ name: 'v', generators: [{ kind: 'script', argv: [] }] }] },
        ],
        args: { name: 'p', suggestions: ['ok', { name: 'n', description: 2 }, 3] },
      }),
    ).toEqual([
      'spec: unknown member "extra"',
      'spec.name: a non-empty text or list of texts',
      'spec.description: a text',
      'spec.priority: a number',
      'spec.subcommands[0].args.template: "filepaths" or "folders"',
      'spec.subcommands[0].args.isVariadic: true or false',
      'spec.options[0].args[0].generators[0].argv: a non-empty list of texts',
      'spec.args.suggestions[1].description: a text',
      'spec.args.suggestions[2]: a text or {name, description}',
      'spec.description: a text',
    ]);
    expect(validateSpec(null)).toEqual(['spec: an object']);
  });
});

const topLevel: Record<string, string> = {
  brew: 'install, uninstall (remove, rm), upgrade, update, list (ls), search, info, doctor, cleanup, services',
  cargo:
    'build (b), run (r), test (t), check (c), clippy, fmt, doc (d), new, init, add, remove (rm), update, publish, bench, clean, install, tree',
  docker:
    'ps, images, run, exec, logs, stop, start, restart, rm, rmi, build, pull, push, inspect, compose, network, volume, system',
  gh: 'pr, issue, repo, auth, run, workflow',
  git: 'status, add, commit, push, pull, fetch, checkout, switch, branch, merge, rebase, log, diff, stash, reset, restore, clone, init, remote, tag, show, cherry-pick, revert, clean, config, mv, rm, bisect, blame, worktree',
  go: 'build, run, test, mod, get, install, fmt, vet, env, version',
  kubectl: 'get, describe, apply, delete, logs, exec, port-forward, config, rollout, scale',
  npm: 'run, install (i), uninstall (remove, rm), test (t), start, init, publish, update (up), outdated, exec, ci, ls (list), audit, version, link, pack',
  pip: 'install, uninstall, list, freeze, show',
  pnpm: 'run, install (i, add), uninstall (remove, rm), test (t), start, init, publish, update (up), outdated, exec, dlx, why, store',
  rustup: 'update, default, toolchain, target, component, show, override',
  tmux: 'new-session (new), attach-session (attach, a), list-sessions (ls), kill-session, kill-server, split-window, new-window, source-file',
  yarn: 'run, install (i, add), uninstall (remove, rm), test (t), start, init, publish, update (up), outdated, exec, dlx, why, workspaces',
};

const describeNames = (subs: SpecSubcommand[] | undefined) =>
  (subs ?? [])
    .map((s) => {
      const [first, ...more] = names(s);
      return more.length > 0 ? `${first} (${more.join(', ')})` : first;
    })
    .join(', ');

describe('top-level subcommands', () => {
  test.each(library.map(([name]) => name))('%s', (name) => {
    expect(describeNames(specs.get(name)!.subcommands)).toBe(topLevel[name] ?? '');
  });
});

test('cd and ls are as fixed', () => {
  expect(specs.get('cd')).toEqual({
    name: 'cd',
    description: 'Change folder',
    args: { name: 'folder', template: 'folders', suggestions: ['-', '~'] },
  });
  const ls = specs.get('ls')!;
  expect(ls.options!.map((o) => [o.name, o.description])).toEqual([
    [['-l'], 'Long format'],
    [['-a'], 'Include hidden entries'],
    [['-A'], 'Hidden entries except . and ..'],
    [['-h'], 'Human-readable sizes'],
    [['-R'], 'Recursive'],
    [['-t'], 'Sort by time'],
    [['-r'], 'Reverse order'],
    [['-S'], 'Sort by size'],
    [['-1'], 'One per line'],
    [['-d'], 'Folders themselves'],
  ]);
  expect(ls.args).toEqual({
    name: 'path',
    template: 'filepaths',
    isVariadic: true,
    isOptional: true,
  });
  expect(ls.subcommands).toBeUndefined();
});

describe('aliases', () => {
  test('the table and the names it gives', () => {
    expect(read('aliases.json')).toEqual({
      egrep: 'grep',
      nvim: 'vim',
      pip3: 'pip',
      python3: 'python',
      vi: 'vim',
    });
    const all = builtInSpecs().specNames();
    expect(all.length).toBe(56);
    expect(all).toEqual([...all].sort());
    expect(all).toEqual(expect.arrayContaining(['python3', 'vi', 'egrep']));
  });

  test('the built-in library loads a spec lazily through an alias', async () => {
    const spec = await builtInSpecs().loadSpec('python3');
    expect(spec?.description).toBe('Python interpreter');
    expect(await builtInSpecs().loadSpec('python3')).toBe(spec);
    expect(await builtInSpecs().loadSpec('aliases')).toBeNull();
  });
});

// Every generator in the library, where it sits: "spec sub sub [option]#argument-index".
function placements(): string[] {
  const out: string[] = [];
  const visitArgs = (args: SpecArg | SpecArg[] | undefined, at: string) => {
    const list = args === undefined ? [] : Array.isArray(args) ? args : [args];
    list.forEach((arg, i) => {
      for (const g of arg.generators ?? []) {
        out.push(`${at}#${i} ${g.kind === 'script' ? g.argv.join(' ') : g.kind}`);
      }
    });
  };
  const visit = (node: SpecSubcommand, at: string) => {
    visitArgs(node.args, at);
    for (const o of node.options ?? []) visitArgs(o.args, `${at} ${names(o).join('/')}`);
    for (const s of node.subcommands ?? []) visit(s, `${at} ${names(s)[0]}`);
  };
  for (const [name, spec] of specs) visit(spec, name);
  return out.sort();
}

const brewList = 'brew list -1';
const images = 'docker images --format {{.Repository}}:{{.Tag}}';
const allContainers = 'docker ps -a --format {{.Names}}';
const running = 'docker ps --format {{.Names}}';
const remotes = 'git remote';
const branches = 'git branch --format=%(refname:short)';
const tmuxSessions = 'tmux list-sessions -F #{session_name}';

test('every generator sits where it belongs, and nowhere else', () => {
  expect(placements()).toEqual(
    [
      `brew uninstall#0 ${brewList}`,
      `brew info#0 ${brewList}`,
      'brew upgrade#0 brew outdated --quiet',
      `docker run#0 ${images}`,
      `docker rmi#0 ${images}`,
      `docker push#0 ${images}`,
      `docker exec#0 ${allContainers}`,
      `docker logs#0 ${allContainers}`,
      `docker rm#0 ${allContainers}`,
      `docker inspect#0 ${allContainers}`,
      `docker stop#0 ${running}`,
      `docker restart#0 ${running}`,
      'docker start#0 docker ps -a --filter status=exited --format {{.Names}}',
      `git push#0 ${remotes}`,
      `git pull#0 ${remotes}`,
      `git fetch#0 ${remotes}`,
      `git remote remove#0 ${remotes}`,
      `git remote rename#0 ${remotes}`,
      `git remote set-url#0 ${remotes}`,
      `git push#1 ${branches}`,
      `git switch#0 ${branches}`,
      `git merge#0 ${branches}`,
      `git rebase#0 ${branches}`,
      `git rebase --onto#0 ${branches}`,
      `git log#0 ${branches}`,
      `git worktree add#1 ${branches}`,
      `git branch -d/--delete#0 ${branches}`,
      `git branch -D#0 ${branches}`,
      'git pull#1 git branch -r --format=%(refname:lstrip=3)',
      'git checkout#0 git branch -a --format=%(refname:short)',
      'git tag -d/--delete#0 git tag',
      'kubectl config use-context#0 kubectl config get-contexts -o name',
      'make#0 makeTargets',
      'npm run#0 npmScripts',
      'pnpm run#0 npmScripts',
      'yarn run#0 npmScripts',
      'rustup target add#0 rustup target list --quiet',
      'rustup target remove#0 rustup target list --installed',
      `tmux attach-session -t#0 ${tmuxSessions}`,
      `tmux kill-session -t#0 ${tmuxSessions}`,
    ].sort(),
  );
});

test('every script generator is one the core agrees to run', () => {
  // The core refuses any argument list outside its own table; read that table from its source.
  const source = readFileSync(
    new URL('../../../../../../core/complete/generators.cpp', import.meta.url),
    'utf8',
  );
  const table = source.slice(source.indexOf('known_argvs()'), source.indexOf('return table;'));
  const known = new Set(
    [...table.matchAll(/^\s*\{ (".*") \},$/gm)].map((m) =>
      [...m[1].matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((q) => q[1]).join(' '),
    ),
  );
  expect(known.size).toBe(15);
  const used = new Set(placements().map((p) => p.slice(p.indexOf(' ', p.indexOf('#')) + 1)));
  for (const kind of ['makeTargets', 'npmScripts']) used.delete(kind);
  expect([...used].sort()).toEqual([...known].sort());
});
