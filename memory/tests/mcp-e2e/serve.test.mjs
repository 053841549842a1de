// quorvane-memory serve driven by the official MCP TypeScript SDK's stdio client, as an agent
// program drives it: initialize, tools/list, memory tool calls, and the fold tools of a fold pane.
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

const program = process.env.QUORVANE_MEMORY_BIN;
assert.ok(program, 'QUORVANE_MEMORY_BIN names the quorvane-memory executable');

const memoryTools = [
  'memory_write', 'memory_search', 'memory_list', 'memory_get', 'memory_update',
  'memory_forget', 'memory_restore', 'memory_peers', 'memory_whoami',
];

let root;
let env;
let repo;

before(() => {
  root = realpathSync(mkdtempSync(join(tmpdir(), 'qv-mcp-e2e-')));
  repo = join(root, 'repo');
  mkdirSync(repo);
  const gitconfig = join(root, 'gitconfig');
  writeFileSync(gitconfig, '[user]\n\tname = E2E\n\temail = e2e@test.invalid\n[init]\n\tdefaultBranch = main\n');
  env = {
    ...process.env,
    HOME: join(root, 'home'),
    QUORVANE_MEMORY_DB: join(root, 'data', 'memory.db'),
    QUORVANE_LANG: 'en',
    GIT_CONFIG_GLOBAL: gitconfig,
    GIT_CONFIG_NOSYSTEM: '1',
  };
  for (const name of ['QUORVANE_FOLD_ID', 'QUORVANE_FOLD_MEMBER', 'QUORVANE_WORKSPACE', 'QUORVANE_SESSION_ID']) {
    delete env[name];
  }
  const git = (...args) => execFileSync('git', ['-C', repo, ...args], { env });
  git('init', '-q', '-b', 'main');
  writeFileSync(join(repo, 'README.md'), 'hello\n');
  git('add', '-A');
  git('commit', '-q', '-m', 'first');
});

after(() => rmSync(root, { recursive: true, force: true }));

async function connect(extraEnv, args = ['serve', '--workspace', repo]) {
  const transport = new StdioClientTransport({
    command: program,
    args,
    env: { ...env, ...extraEnv },
    stderr: 'pipe',
  });
  const client = new Client({ name: 'codex-e2e', version: '1.0.0' });
  await client.connect(transport);
  return client;
}

function value(result) {
  assert.equal(result.isError, false, result.content?.[0]?.text);
  return JSON.parse(result.content[0].text);
}

test('initialize, tools/list and the memory tools', async () => {
  const client = await connect({ QUORVANE_AGENT: 'codex', QUORVANE_SESSION_ID: 'e2e-1' });
  try {
    assert.equal(client.getServerVersion().name, 'quorvane-memory');
    assert.match(client.getInstructions(), /^Shared memory for this project\./);

    const { tools } = await client.listTools();
    assert.deepEqual(tools.map((t) => t.name), memoryTools);

    const written = value(await client.callTool({
      name: 'memory_write',
      arguments: { body: 'Use WAL for memory.db', title: 'WAL', kind: 'decision', tags: ['db'] },
    }));
    assert.equal(written.authorAgent, 'codex');
    assert.equal(written.authorPane, 'quorvane:e2e-1');
    assert.equal(written.workspace, repo);

    const found = value(await client.callTool({ name: 'memory_search', arguments: { query: 'wal' } }));
    assert.deepEqual(found.map((e) => e.id), [written.id]);
    const listed = value(await client.callTool({ name: 'memory_list', arguments: { kind: 'decision' } }));
    assert.equal(listed.length, 1);
    const me = value(await client.callTool({ name: 'memory_whoami', arguments: {} }));
    assert.equal(me.agent, 'codex');

    const unknown = await client.callTool({ name: 'memory_nope', arguments: {} });
    assert.equal(unknown.isError, true);
    const outsideFold = await client.callTool({ name: 'fold_status', arguments: {} });
    assert.equal(outsideFold.isError, true);
    assert.match(outsideFold.content[0].text, /not started for a fold/);
  } finally {
    await client.close();
  }

  // The note reaches the person at the command line of the same project.
  const out = execFileSync(program, ['list'], { cwd: repo, env }).toString();
  assert.match(out, /^\[decision\] WAL\n {4}Use WAL for memory\.db\n {4}codex@quorvane:e2e-1 · /);
});

test('a fold pane gets its member identity, instructions and the fold tools', async () => {
  const created = execFileSync(program, ['fold', 'create', '--goal', 'Ship the parser', '--member', 'codex'],
    { cwd: repo, env }).toString();
  assert.match(created, /^Created fold ship-the-parser in /);
  execFileSync(program, ['fold', 'task', 'ship-the-parser', 'Write', 'the', 'parser'], { cwd: repo, env });
  execFileSync(program, ['fold', 'approve', 'ship-the-parser'], { cwd: repo, env });

  const client = await connect(
    { QUORVANE_FOLD_ID: 'ship-the-parser', QUORVANE_FOLD_MEMBER: ' codex ', QUORVANE_AGENT: 'codex' },
    ['serve'],
  );
  try {
    const instructions = client.getInstructions();
    assert.match(instructions, /\n\nYou are a member of a Quorvane fold: /);
    const { tools } = await client.listTools();
    const names = tools.map((t) => t.name);
    assert.deepEqual(names.slice(0, 9), memoryTools);
    assert.equal(names.length, 21);
    assert.ok(names.includes('fold_status') && names.includes('task_claim') && names.includes('plan_write'));

    const me = value(await client.callTool({ name: 'memory_whoami', arguments: {} }));
    assert.equal(me.agent, 'codex');
    assert.equal(me.workspace, repo);

    const status = value(await client.callTool({ name: 'fold_status', arguments: {} }));
    assert.equal(status.fold.goal, 'Ship the parser');
    assert.equal(status.you.member, 'codex');
    const claimed = value(await client.callTool({ name: 'task_claim', arguments: { seq: 1 } }));
    assert.equal(claimed.status, 'working');
    assert.equal(claimed.owner, 'codex');
  } finally {
    await client.close();
  }

  const board = execFileSync(program, ['fold', 'status', 'ship-the-parser'], { cwd: repo, env }).toString();
  assert.match(board, /\n {4}1\. \[working\] Write the parser {2}codex\n$/);
});
