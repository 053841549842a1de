import { useCallback, useEffect, useId, useRef, useState } from 'react';
import { HelpButton } from '../help';
import { errorText } from '../../lib/errors';
import { useFocusReturn } from '../../lib/focusReturn';
import { useApp } from '../app-store';
import { useI18n } from '../i18n';
import { useWorkspaceStore } from '../workspace';
import { useFoldApi } from './FoldApiProvider';
import { openMemberPanes, openTrustTab } from './memberPanes';
import { agentOfMember, isDetail, type LaunchPlan } from './model';
import {
  addMember,
  agentStatuses,
  agentsWithoutAutopilot,
  autopilotLevels,
  createRequest,
  defaultBase,
  foldProblem,
  isRepoState,
  memberNames,
  memoryState,
  removeAgent,
  startFolder,
  type AgentStatus,
  type AutopilotLevel,
  type ClaudeTrust,
  type MemoryState,
  type RepoState,
} from './newFold';

/** Makes a folder that is no repository, or one without commits, ready for folds. */
export function RepoSetup({
  info,
  onReady,
}: {
  info: RepoState;
  onReady: (next: RepoState) => void;
}) {
  const { t } = useI18n();
  const api = useFoldApi();
  const [includeFiles, setIncludeFiles] = useState(true);
  const [working, setWorking] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const notRepo = info.state === 'notRepo';
  const prepare = async () => {
    setWorking(true);
    setError(null);
    try {
      const next = await api.prepareRepo(info.repo, info.hasFiles && includeFiles);
      if (isRepoState(next)) onReady(next);
    } catch (e) {
      setError(errorText(e));
      setWorking(false);
    }
  };
  return (
    <div className="fold-repo-setup" data-state={info.state}>
      <code className="ltr">{info.repo}</code>
      <p className="fold-warning">
        {t(notRepo ? 'fold-new-not-repo' : 'fold-new-no-commits', { folder: info.repo })}{' '}
        {t('fold-new-setup-hint')}
      </p>
      {info.hasFiles && (
        <label className="fold-check">
          <input
            type="checkbox"
            checked={includeFiles}
            onChange={(e) => setIncludeFiles(e.target.checked)}
          />
          {t('fold-new-include-files')}
        </label>
      )}
      <button
        type="button"
        className="btn"
        data-action="prepare"
        disabled={working}
        onClick={() => void prepare()}
      >
        {working
          ? t('fold-new-preparing')
          : t(notRepo ? 'fold-new-init-button' : 'fold-new-first-commit-button')}
      </button>
      {error && (
        <p className="fold-error" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}

/** How much the agents may do without asking, with what each level needs. */
export function AutopilotField({
  value,
  onChange,
  installs,
  onInstalls,
  confirmed,
  onConfirmed,
  agents,
  trust,
  onTrust,
  onRecheck,
}: {
  value: AutopilotLevel;
  onChange: (level: AutopilotLevel) => void;
  installs: boolean;
  onInstalls: (on: boolean) => void;
  confirmed: boolean;
  onConfirmed: (on: boolean) => void;
  agents: string[];
  trust: ClaudeTrust | null;
  onTrust: () => void;
  onRecheck: () => void;
}) {
  const { t } = useI18n();
  const name = useId();
  const others = agentsWithoutAutopilot(agents);
  return (
    <fieldset className="fold-autopilot">
      <legend>
        {t('fold-autopilot-legend')}
        <span className="fold-autopilot__help">
          <span className="muted">{t('fold-autopilot-help')}</span>
          <HelpButton anchor="fold.autopilot" />
        </span>
      </legend>
      <p className="muted">{t('fold-autopilot-intro')}</p>
      {autopilotLevels.map((level) => (
        <label key={level} className="fold-autopilot__level" data-level={level}>
          <input
            type="radio"
            name={name}
            value={level}
            checked={value === level}
            onChange={() => onChange(level)}
          />
          <span>
            <strong>{t(`fold-autopilot-${level}`)}</strong>
            <span>{t(`fold-autopilot-${level}-what`)}</span>
            <span className="muted">{t(`fold-autopilot-${level}-for`)}</span>
          </span>
        </label>
      ))}
      {value === 'hands-off' && (
        <label className="fold-check">
          <input
            type="checkbox"
            checked={installs}
            onChange={(e) => onInstalls(e.target.checked)}
          />
          {t('fold-autopilot-installs')}
          <span className="muted"> {t('fold-autopilot-installs-hint')}</span>
        </label>
      )}
      {value === 'full' && (
        <>
          <p className="fold-warning">{t('fold-autopilot-full-warning')}</p>
          <label className="fold-check">
            <input
              type="checkbox"
              data-field="full-confirm"
              checked={confirmed}
              onChange={(e) => onConfirmed(e.target.checked)}
            />
            {t('fold-autopilot-full-confirm')}
          </label>
        </>
      )}
      {value !== 'ask' && others.length > 0 && (
        <p className="muted">{t('fold-autopilot-others', { agents: others.join(', ') })}</p>
      )}
      {value !== 'ask' && agents.includes('claude') && trust && !trust.trusted && (
        <div className="fold-warning fold-autopilot__trust">
          <p>{t('fold-autopilot-trust', { folder: trust.folder })}</p>
          <div className="fold-form__actions">
            <button type="button" className="btn" data-action="trust-open" onClick={onTrust}>
              {t('fold-autopilot-trust-open')}
            </button>
            <button type="button" className="btn" data-action="trust-recheck" onClick={onRecheck}>
              {t('fold-autopilot-trust-recheck')}
            </button>
          </div>
        </div>
      )}
    </fieldset>
  );
}

type Loaded<T> = { value: T } | { error: string } | null;

/** Where the user starts a fold: goal, repository, agents, lead and autopilot. */
export function NewFoldDialog({
  onClose,
  onCreated,
}: {
  onClose: () => void;
  onCreated: (foldId: string) => void;
}) {
  const { t } = useI18n();
  const api = useFoldApi();
  const store = useWorkspaceStore();
  const record = useApp((s) => s.record);
  const titleId = useId();
  useFocusReturn(true);
  const [folder] = useState(() => startFolder(store.getState()));
  const [repo, setRepoLoaded] = useState<Loaded<RepoState>>(null);
  const [agents, setAgents] = useState<AgentStatus[]>([]);
  const [memory, setMemory] = useState<MemoryState>('ready');
  const [goal, setGoal] = useState('');
  const [name, setName] = useState('');
  const [base, setBase] = useState('');
  const [members, setMembers] = useState<string[]>([]);
  const [lead, setLead] = useState<string | null>(null);
  const [autopilot, setAutopilot] = useState<AutopilotLevel>('ask');
  const [allowInstalls, setAllowInstalls] = useState(false);
  const [fullConfirmed, setFullConfirmed] = useState(false);
  const [trust, setTrust] = useState<ClaudeTrust | null>(null);
  const [aside, setAside] = useState(false);
  const [creating, setCreating] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const setRepo = (next: RepoState) => {
    setRepoLoaded({ value: next });
    setBase(defaultBase(next));
  };
  const loadAgents = useCallback(
    () =>
      api.agents().then(
        (answer) => mounted.current && setAgents(agentStatuses(answer)),
        (e) => mounted.current && setError(errorText(e)),
      ),
    [api],
  );

  useEffect(() => {
    if (folder !== null) {
      api.repo(folder).then(
        (answer) => {
          if (!mounted.current || !isRepoState(answer)) return;
          setRepoLoaded({ value: answer });
          setBase(defaultBase(answer));
        },
        (e) => mounted.current && setRepoLoaded({ error: errorText(e) }),
      );
    }
    void loadAgents();
    api.memoryProgram().then(
      (answer) => mounted.current && setMemory(memoryState(answer)),
      () => {},
    );
  }, [api, folder, loadAgents]);

  const checkTrust = useCallback(() => {
    api.claudeTrust().then(
      (answer) => {
        if (!mounted.current) return;
        const a = answer as Partial<ClaudeTrust> | null;
        setTrust(
          a && typeof a.folder === 'string' && typeof a.trusted === 'boolean'
            ? { folder: a.folder, trusted: a.trusted }
            : null,
        );
      },
      () => mounted.current && setTrust(null),
    );
  }, [api]);
  useEffect(() => {
    if (autopilot !== 'ask') checkTrust();
  }, [autopilot, checkTrust]);

  // The form is modal: what lies behind it (panes that mount or refocus themselves while the form
  // loads) never takes the focus from it, so no typed key goes astray. Off once the form hands
  // the focus on: to the trust tab, or to the new members' panes.
  const dialogRef = useRef<HTMLDivElement>(null);
  const lastFocus = useRef<HTMLElement | null>(null);
  const holdFocus = useRef(true);
  useEffect(() => {
    if (aside) return;
    holdFocus.current = true;
    const onFocus = (e: FocusEvent) => {
      const dialog = dialogRef.current;
      const target = e.target;
      if (!dialog || !(target instanceof HTMLElement)) return;
      if (dialog.contains(target)) {
        lastFocus.current = target;
        return;
      }
      if (!holdFocus.current || !target.closest('.workspace, .sidebar')) return;
      const back = lastFocus.current?.isConnected
        ? lastFocus.current
        : dialog.querySelector<HTMLElement>('[data-field="goal"]');
      back?.focus();
    };
    document.addEventListener('focusin', onFocus);
    return () => document.removeEventListener('focusin', onFocus);
  }, [aside]);

  const closeRef = useRef(onClose);
  const asideRef = useRef(aside);
  useEffect(() => {
    closeRef.current = onClose;
    asideRef.current = aside;
  });
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || asideRef.current) return;
      e.preventDefault();
      e.stopPropagation();
      closeRef.current();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  const repoState = repo && 'value' in repo ? repo.value : null;
  const form = {
    repo: repoState,
    memory,
    goal,
    name,
    base,
    members,
    lead,
    autopilot,
    allowInstalls,
    fullConfirmed,
  };
  const problem = foldProblem(form);

  const pickLevel = (level: AutopilotLevel) => {
    setAutopilot(level);
    setFullConfirmed(false);
    void record({ action: 'ui.fold.autopilot.pick', details: { level } });
  };
  const openTrust = () => {
    if (!trust) return;
    holdFocus.current = false;
    openTrustTab(store, trust.folder);
    setAside(true);
    void record({ action: 'ui.fold.autopilot.trust', details: { folder: trust.folder } });
  };
  const setup = async (agent: string) => {
    try {
      await api.setupAgent(agent);
    } catch (e) {
      setError(errorText(e));
      return;
    }
    await loadAgents();
  };
  const create = async () => {
    if (!form.repo || problem !== null) return;
    setCreating(true);
    setError(null);
    try {
      const answer = (await api.create(createRequest({ ...form, repo: form.repo }))) as unknown;
      const [detail, plans] = Array.isArray(answer) ? answer : [];
      if (!isDetail(detail)) throw new Error(String(answer));
      holdFocus.current = false;
      openMemberPanes(store, detail.fold.name, (Array.isArray(plans) ? plans : []) as LaunchPlan[]);
      onCreated(detail.fold.id);
    } catch (e) {
      if (!mounted.current) return;
      setError(errorText(e));
      setCreating(false);
    }
  };

  if (aside) {
    return (
      <div className="palette-backdrop">
        <div
          className="fold-new fold-new--aside"
          role="dialog"
          aria-modal="true"
          aria-labelledby={titleId}
        >
          <h2 id={titleId}>{t('fold-new-title')}</h2>
          <p>{t('fold-autopilot-trust-aside')}</p>
          <div className="fold-form__actions">
            <button
              type="button"
              className="btn btn--primary"
              onClick={() => {
                setAside(false);
                checkTrust();
              }}
            >
              {t('fold-autopilot-trust-back')}
            </button>
          </div>
        </div>
      </div>
    );
  }

  const chosen = agents.filter((a) => memberNames(members, a.id).length > 0);
  return (
    <div className="palette-backdrop" onMouseDown={onClose}>
      <div
        ref={dialogRef}
        className="fold-new"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onMouseDown={(e) => e.stopPropagation()}
      >
        <h2 id={titleId}>{t('fold-new-title')}</h2>
        <p className="muted">{t('fold-new-intro')}</p>

        <label className="fold-field">
          <span>{t('fold-new-goal')}</span>
          <textarea
            rows={2}
            autoFocus
            data-field="goal"
            placeholder={t('fold-new-goal-placeholder')}
            value={goal}
            onChange={(e) => setGoal(e.target.value)}
          />
        </label>
        <label className="fold-field">
          <span>{t('fold-new-name')}</span>
          <input
            type="text"
            maxLength={80}
            data-field="name"
            placeholder={t('fold-new-name-placeholder')}
            value={name}
            onChange={(e) => setName(e.target.value)}
          />
        </label>

        <div className="fold-field" data-field="repo">
          <span>{t('fold-new-repo')}</span>
          {folder === null ? (
            <p className="muted">{t('fold-new-no-folder')}</p>
          ) : repoState?.state === 'ready' ? (
            <code className="ltr">{repoState.repo}</code>
          ) : repoState ? (
            <RepoSetup
              key={`${repoState.repo}:${repoState.state}`}
              info={repoState}
              onReady={setRepo}
            />
          ) : repo && 'error' in repo ? (
            <p className="fold-error">{repo.error}</p>
          ) : (
            <p className="muted">{t('fold-new-loading')}</p>
          )}
        </div>

        {repoState?.state === 'ready' && (
          <label className="fold-field">
            <span>{t('fold-new-base')}</span>
            <select data-field="base" value={base} onChange={(e) => setBase(e.target.value)}>
              {repoState.branches.map((b) => (
                <option key={b} value={b}>
                  {b}
                </option>
              ))}
            </select>
          </label>
        )}

        <fieldset className="fold-field fold-new__agents">
          <legend>{t('fold-new-agents')}</legend>
          {agents.map((a) => {
            const own = memberNames(members, a.id);
            return (
              <div key={a.id} className="fold-new__agent" data-agent={a.id}>
                <label className="fold-check">
                  <input
                    type="checkbox"
                    checked={own.length > 0}
                    disabled={!a.present}
                    onChange={(e) => {
                      if (e.target.checked) setMembers((m) => addMember(m, a.id));
                      else {
                        const next = removeAgent(members, lead, a.id);
                        setMembers(next.members);
                        setLead(next.lead);
                      }
                    }}
                  />
                  {a.id}
                </label>
                {!a.present && <span className="muted">{t('fold-new-agent-missing')}</span>}
                {own.length > 0 && (
                  <>
                    <span className="fold-new__names">{own.join(', ')}</span>
                    <button
                      type="button"
                      className="btn btn--ghost"
                      data-action="another"
                      aria-label={t('fold-new-agent-another', { agent: a.id })}
                      title={t('fold-new-agent-another', { agent: a.id })}
                      onClick={() => setMembers((m) => addMember(m, a.id))}
                    >
                      +1
                    </button>
                  </>
                )}
              </div>
            );
          })}
        </fieldset>

        {memory !== 'ready' && (
          <p className="fold-warning" data-warning="memory">
            {t(memory === 'missing' ? 'fold-new-memory-missing' : 'fold-new-memory-outdated')}
          </p>
        )}
        {chosen
          .filter((a) => !a.registered || (a.canWake && !a.wakes))
          .map((a) => (
            <div key={a.id} className="fold-warning" data-setup={a.id}>
              <p>
                {t(a.registered ? 'fold-new-agent-wakes' : 'fold-new-agent-setup', { agent: a.id })}
              </p>
              <button type="button" className="btn" onClick={() => void setup(a.id)}>
                {t('fold-new-agent-setup-button')}
              </button>
            </div>
          ))}
        {chosen
          .filter((a) => a.registered && !a.canWake)
          .map((a) => (
            <p key={a.id} className="muted" data-no-wake={a.id}>
              {t('fold-new-agent-no-wake', { agent: a.id })}
            </p>
          ))}

        <label className="fold-field">
          <span>{t('fold-new-lead')}</span>
          <select
            data-field="lead"
            value={lead ?? ''}
            onChange={(e) => setLead(e.target.value === '' ? null : e.target.value)}
          >
            <option value="">{t('fold-new-no-lead')}</option>
            {members.map((m) => (
              <option key={m} value={m}>
                {m}
              </option>
            ))}
          </select>
        </label>
        <p className="muted">{t('fold-new-panes-note')}</p>

        <AutopilotField
          value={autopilot}
          onChange={pickLevel}
          installs={allowInstalls}
          onInstalls={setAllowInstalls}
          confirmed={fullConfirmed}
          onConfirmed={setFullConfirmed}
          agents={[...new Set(members.map(agentOfMember))]}
          trust={trust}
          onTrust={openTrust}
          onRecheck={checkTrust}
        />

        {error && (
          <p className="fold-error" role="alert">
            {error}
          </p>
        )}
        <div className="fold-new__actions">
          {repoState !== null && problem !== null && (
            <span className="fold-new__problem" data-problem={problem}>
              {t(problem)}
            </span>
          )}
          <button type="button" className="btn" onClick={onClose}>
            {t('fold-cancel')}
          </button>
          <button
            type="button"
            className="btn btn--primary"
            data-action="create"
            disabled={problem !== null || creating}
            onClick={() => void create()}
          >
            {t(creating ? 'fold-new-creating' : 'fold-new-create')}
          </button>
        </div>
      </div>
    </div>
  );
}
