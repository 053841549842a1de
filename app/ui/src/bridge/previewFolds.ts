// The folds client's browser twin: folds, members, tasks and their activity in memory, answering
// in the shapes of the fold commands. No git runs here, so merges never conflict.
import type { FoldTask as Task, TaskStatus as Status } from './foldTask';
import type { FoldClient } from './others';
import type { Json, JsonObject } from './types';

interface Member {
  member: string;
  agent: string;
  role: 'lead' | 'member';
  worktree: string;
  branch: string;
  status: 'active' | 'removed';
  lastPane: string | null;
  lastSeenAt: string | null;
  state: 'unknown' | 'idle' | 'busy';
  stateAt: string | null;
  label: string | null;
  wakeKey: string | null;
}

interface Record {
  fold: JsonObject & { id: string; name: string; slug: string; status: string; plan: string };
  members: Member[];
  tasks: Task[];
  activity: { ts: string; actor: string; action: string; details: JsonObject }[];
}

export const previewWakeLine = 'Quorvane: there is work for you in this fold. Call fold_next.';
const memberName = /^[a-z][a-z0-9-]{0,23}$/;
const knownAgents: { [agent: string]: string } = {
  claude: 'claude',
  codex: 'codex',
  gemini: 'gemini',
  cursor: 'cursor-agent',
};

/** The twin's own extra: what an agent's hand-in does, for trying the review path. */
export interface PreviewFoldClient extends FoldClient {
  handIn(key: string, task: number, member: string, summary: string): Promise<Json>;
}

const refused = (message: string) => ({ code: 'refused', message: `not allowed: ${message}` });
const notFound = (message: string) => ({ code: 'not-found', message: `not found: ${message}` });

function slugOf(text: string): string {
  return (
    text
      .toLowerCase()
      .replace(/[^a-z0-9]+/g, '-')
      .replace(/^-+|-+$/g, '')
      .slice(0, 40) || 'fold'
  );
}

export function createPreviewFolds(now: () => Date = () => new Date()): PreviewFoldClient {
  const folds: Record[] = [];
  let counter = 0;
  const stamp = () => now().toISOString();
  const newId = () => `preview-${(++counter).toString(16).padStart(8, '0')}`;
  const copy = <T>(value: T): Json => JSON.parse(JSON.stringify(value)) as Json;

  function find(key: string): Record {
    const k = key.trim();
    const hit = folds.find((f) => f.fold.id === k || f.fold.slug === k);
    if (!hit) throw notFound(`fold ${k}`);
    return hit;
  }
  function live(key: string): Record {
    const r = find(key);
    if (r.fold.status === 'archived') throw refused(`fold ${r.fold.slug} is archived`);
    return r;
  }
  function task(r: Record, seq: number): Task {
    const t = r.tasks.find((x) => x.seq === seq);
    if (!t) throw notFound(`task ${seq}`);
    return t;
  }
  function activeMember(r: Record, name: string): Member {
    const m = r.members.find((x) => x.member === name && x.status === 'active');
    if (!m) throw notFound(`member ${name}`);
    return m;
  }
  function audit(r: Record, action: string, details: JsonObject, actor = 'local') {
    r.activity.unshift({ ts: stamp(), actor, action, details });
    r.fold.updatedAt = stamp();
  }
  function finishIfDone(r: Record) {
    if (r.fold.status !== 'active') return;
    if (r.tasks.every((t) => t.status === 'merged' || t.status === 'dropped')) {
      r.fold.status = 'done';
    }
  }
  const detailOf = (r: Record) =>
    copy({
      fold: r.fold,
      members: r.members.filter((m) => m.status === 'active').map(({ wakeKey: _, ...m }) => m),
      tasks: r.tasks,
      wakeLine: previewWakeLine,
    });
  const planOf = (r: Record, m: Member) => ({
    member: m.member,
    cwd: m.worktree,
    env: [
      ['QUORVANE_FOLD_ID', r.fold.id],
      ['QUORVANE_FOLD_MEMBER', m.member],
      ['QUORVANE_AGENT', m.agent],
    ],
    command: knownAgents[m.agent] ?? m.agent,
  });
  function addMemberTo(r: Record, name: string, role: 'lead' | 'member'): Member {
    if (!memberName.test(name) || name === 'integration') {
      throw { code: 'invalid-input', message: `invalid input: bad member name '${name}'` };
    }
    if (r.members.some((m) => m.member === name)) throw refused(`member ${name} exists`);
    const m: Member = {
      member: name,
      agent: name.replace(/-\d+$/, ''),
      role,
      worktree: `${r.fold.folder}/wt/${name}`,
      branch: `fold/${r.fold.slug}/${name}`,
      status: 'active',
      lastPane: null,
      lastSeenAt: null,
      state: 'unknown',
      stateAt: null,
      label: null,
      wakeKey: null,
    };
    r.members.push(m);
    return m;
  }

  // Wake-up rules of the core, without the merged-work rule.
  function candidate(
    r: Record,
    m: Member,
  ): { reason: string; key: string; task: number | null } | null {
    const tasks = r.tasks.filter((t) => t.status !== 'dropped');
    if (r.fold.status === 'draft') {
      return m.role === 'lead' && r.fold.plan === '' && tasks.length === 0
        ? { reason: 'plan', key: 'plan', task: null }
        : null;
    }
    const own = tasks.find((t) => t.owner === m.member && t.status === 'working');
    if (own) {
      const note = [...own.notes]
        .reverse()
        .find((n) => n.kind === 'answer' || n.kind === 'changes');
      if (!note) return null;
      const text = `${note.kind}:${note.createdAt}`;
      return { reason: note.kind, key: `${own.seq}:${text}`, task: own.seq };
    }
    if (m.role === 'lead') {
      for (const t of tasks.filter((x) => x.status === 'blocked' && x.owner !== m.member)) {
        const q = [...t.notes].reverse().find((n) => n.kind === 'question');
        if (q) return { reason: 'question', key: `${t.seq}:question:${q.createdAt}`, task: t.seq };
      }
    }
    if (tasks.some((t) => t.owner === m.member && t.status === 'blocked')) return null;
    const open =
      tasks.find((t) => t.status === 'open' && t.assignee === m.member) ??
      tasks.find((t) => t.status === 'open' && t.assignee === null);
    return open ? { reason: 'task', key: `open:${open.seq}`, task: open.seq } : null;
  }

  const run = async (body: () => unknown): Promise<Json> => body() as Json;

  return {
    list: (all) =>
      run(() =>
        copy(
          folds
            .filter((r) => all || r.fold.status !== 'archived')
            .map((r) => r.fold)
            .reverse(),
        ),
      ),
    detail: (key) => run(() => detailOf(find(key))),
    repo: (dir) =>
      run(() => ({
        repo: dir,
        state: 'ready',
        branch: 'main',
        branches: ['main'],
        hasFiles: false,
      })),
    prepareRepo: (dir) =>
      run(() => ({
        repo: dir,
        state: 'ready',
        branch: 'main',
        branches: ['main'],
        hasFiles: false,
      })),
    agents: () =>
      run(() =>
        Object.keys(knownAgents).map((id) => ({
          id,
          present: true,
          registered: true,
          canWake: id === 'claude' || id === 'codex',
          wakes: id === 'claude' || id === 'codex',
        })),
      ),
    memoryProgram: () => run(() => ({ state: 'ready' })),
    launch: (key, member) =>
      run(() => {
        const r = live(key);
        return planOf(r, activeMember(r, member));
      }),
    setupAgent: () => run(() => null),
    create: (request) =>
      run(() => {
        const goal = typeof request.goal === 'string' ? request.goal.trim() : '';
        if (goal === '')
          throw { code: 'invalid-input', message: 'invalid input: the goal is empty' };
        const names = Array.isArray(request.members) ? request.members.map(String) : [];
        if (names.length === 0) {
          throw { code: 'invalid-input', message: 'invalid input: a fold needs a member' };
        }
        const name =
          typeof request.name === 'string' && request.name.trim() ? request.name.trim() : goal;
        const lead = typeof request.lead === 'string' && request.lead ? request.lead : null;
        const id = newId();
        const slug = slugOf(name);
        const repo = typeof request.repoDir === 'string' ? request.repoDir : '/preview/project';
        const r: Record = {
          fold: {
            id,
            slug,
            name,
            goal,
            repo,
            baseBranch: typeof request.base === 'string' && request.base ? request.base : 'main',
            integrationBranch: `fold/${slug}/integration`,
            folder: `/preview/folds/${slug}`,
            status: 'draft',
            plan: '',
            planUpdatedBy: null,
            approvedAt: null,
            createdBy: 'user',
            createdAt: stamp(),
            updatedAt: stamp(),
            archivedAt: null,
            broughtInAt: null,
            broughtInHead: null,
            autopilot: typeof request.autopilot === 'string' ? request.autopilot : 'ask',
            allowInstalls: request.autopilot === 'hands-off' && request.allowInstalls === true,
          },
          members: [],
          tasks: [],
          activity: [],
        };
        for (const n of [...names].sort((a, b) => Number(b === lead) - Number(a === lead))) {
          addMemberTo(r, n, n === lead ? 'lead' : 'member');
        }
        folds.push(r);
        audit(r, 'fold.create', { members: names });
        return [detailOf(r), copy(r.members.map((m) => planOf(r, m)))];
      }),
    claudeTrust: () => run(() => ({ folder: '/preview/folds', trusted: true })),
    addTask: (key, title, body, assignee) =>
      run(() => {
        const r = live(key);
        if (title.trim() === '') {
          throw { code: 'invalid-input', message: 'invalid input: the title is empty' };
        }
        const seq = r.tasks.length + 1;
        const status: Status = r.fold.status === 'draft' ? 'draft' : 'open';
        r.tasks.push({
          id: newId(),
          seq,
          title: title.trim(),
          body,
          status,
          assignee,
          owner: null,
          createdBy: 'user',
          summary: null,
          commitSha: null,
          mergedSha: null,
          updatedAt: stamp(),
          notes: [],
        });
        audit(r, 'fold.task.create', { task: seq, status, assignee });
        return seq;
      }),
    approve: (key, seq) =>
      run(() => {
        const r = live(key);
        if (seq === null) {
          if (r.fold.status !== 'draft') throw refused('the plan is already approved');
          const drafts = r.tasks.filter((t) => t.status === 'draft');
          if (drafts.length === 0) throw refused('the plan has no tasks yet');
          for (const t of drafts) {
            t.status = 'open';
            t.updatedAt = stamp();
          }
          r.fold.status = 'active';
          r.fold.approvedAt = stamp();
          audit(r, 'fold.plan.approve', { tasks: drafts.length });
          return null;
        }
        if (r.fold.status === 'draft') throw refused('approve the plan first');
        const t = task(r, seq);
        if (t.status !== 'draft') throw refused(`task ${seq} is ${t.status}`);
        t.status = 'open';
        t.updatedAt = stamp();
        audit(r, 'fold.task.approve', { task: seq, from: 'draft', to: 'open' });
        return null;
      }),
    answer: (key, seq, text) =>
      run(() => {
        const r = live(key);
        const t = task(r, seq);
        if (t.status !== 'blocked') throw refused(`task ${seq} is ${t.status}, not blocked`);
        t.status = 'working';
        t.updatedAt = stamp();
        t.notes.push({ author: 'user', kind: 'answer', body: text.trim(), createdAt: stamp() });
        audit(r, 'fold.task.answer', { task: seq, from: 'blocked', to: 'working' });
        return null;
      }),
    requestChanges: (key, seq, noteText) =>
      run(() => {
        const r = live(key);
        const t = task(r, seq);
        if (t.status !== 'review') throw refused(`task ${seq} is ${t.status}`);
        t.status = 'working';
        t.updatedAt = stamp();
        t.notes.push({
          author: 'user',
          kind: 'changes',
          body: noteText.trim(),
          createdAt: stamp(),
        });
        audit(r, 'fold.merge.changes', { task: seq });
        return null;
      }),
    merge: (key, seq) =>
      run(() => {
        const r = live(key);
        const t = task(r, seq);
        if (t.status !== 'review') throw refused(`task ${seq} is ${t.status}`);
        const head = `${seq}`.padStart(40, 'a');
        t.status = 'merged';
        t.mergedSha = head;
        t.updatedAt = stamp();
        audit(r, 'fold.merge', { task: seq, head });
        finishIfDone(r);
        return { kind: 'merged', head };
      }),
    bringIn: (key) =>
      run(() => {
        const r = live(key);
        if (r.fold.status !== 'done') throw refused(`fold ${r.fold.name} is ${r.fold.status}`);
        const head = 'b'.repeat(40);
        r.fold.broughtInAt = stamp();
        r.fold.broughtInHead = head;
        audit(r, 'fold.bring-in', { head });
        return { kind: 'merged', head };
      }),
    tryIt: (key) =>
      run(() => {
        const r = live(key);
        return {
          dir: r.fold.repo,
          command: null,
          inYourFolder: !!r.fold.broughtInAt,
          tile: null,
          kind: 'unknown',
        };
      }),
    tryTile: () =>
      run(() => {
        throw refused('the preview builds no tiles');
      }),
    installTile: () =>
      run(() => {
        throw refused('the preview builds no tiles');
      }),
    dropTask: (key, seq) =>
      run(() => {
        const r = live(key);
        const t = task(r, seq);
        if (t.status === 'merged' || t.status === 'dropped') {
          throw refused(`task ${seq} is ${t.status}`);
        }
        const from = t.status;
        t.status = 'dropped';
        t.updatedAt = stamp();
        audit(r, 'fold.task.drop', { task: seq, from, to: 'dropped' });
        finishIfDone(r);
        return null;
      }),
    completeTask: (key, seq) =>
      run(() => {
        const r = live(key);
        if (r.fold.status !== 'active') throw refused(`fold ${r.fold.name} is ${r.fold.status}`);
        const t = task(r, seq);
        if (!['open', 'working', 'blocked'].includes(t.status)) {
          throw refused(`task ${seq} is ${t.status}`);
        }
        const from = t.status;
        t.status = 'merged';
        t.mergedSha = 'c'.repeat(40);
        t.updatedAt = stamp();
        audit(r, 'fold.task.complete', { task: seq, from, head: t.mergedSha });
        finishIfDone(r);
        return null;
      }),
    addMember: (key, member) =>
      run(() => {
        const r = live(key);
        const m = addMemberTo(r, member.trim(), 'member');
        audit(r, 'fold.member.add', { member: m.member });
        return planOf(r, m);
      }),
    renameMember: (key, member, label) =>
      run(() => {
        const r = live(key);
        const m = activeMember(r, member);
        m.label = label.trim() === '' ? null : label.trim().slice(0, 40);
        audit(r, 'fold.member.rename', { member, label: m.label });
        return null;
      }),
    messageSent: (key, member, chars) =>
      run(() => {
        const r = live(key);
        activeMember(r, member);
        audit(r, 'fold.member.message', { member, chars });
        return null;
      }),
    removeMember: (key, member) =>
      run(() => {
        const r = live(key);
        const m = activeMember(r, member);
        if (m.role === 'lead') throw refused('the lead cannot be removed');
        m.status = 'removed';
        for (const t of r.tasks) {
          if (t.owner === member && (t.status === 'working' || t.status === 'blocked')) {
            t.owner = null;
            t.status = 'open';
          }
          if (t.assignee === member) t.assignee = null;
        }
        audit(r, 'fold.member.remove', { member });
        return null;
      }),
    end: (key) =>
      run(() => {
        const r = live(key);
        r.fold.status = 'archived';
        r.fold.archivedAt = stamp();
        audit(r, 'fold.archive', {});
        return null;
      }),
    activity: (key) => run(() => copy(find(key).activity)),
    wakeups: () =>
      run(() => {
        const out: JsonObject[] = [];
        for (const r of [...folds].reverse()) {
          if (r.fold.status === 'done' || r.fold.status === 'archived') continue;
          for (const m of r.members.filter((x) => x.status === 'active' && x.state === 'idle')) {
            const c = candidate(r, m);
            if (c && c.key !== m.wakeKey) {
              out.push({ foldId: r.fold.id, member: m.member, ...c, line: previewWakeLine });
            }
          }
        }
        return out;
      }),
    markWoken: (key, member, wakeKey) =>
      run(() => {
        const r = live(key);
        const m = activeMember(r, member);
        m.wakeKey = wakeKey;
        m.state = 'busy';
        m.stateAt = stamp();
        return null;
      }),
    handIn: (key, seq, member, summary) =>
      run(() => {
        const r = live(key);
        const t = task(r, seq);
        activeMember(r, member);
        t.owner = member;
        t.status = 'review';
        t.summary = summary;
        t.commitSha = `${seq}`.padStart(40, 'd');
        t.updatedAt = stamp();
        audit(r, 'fold.task.done', { task: seq }, member);
        return null;
      }),
  };
}
