import { useState } from 'react';
import { useI18n } from '../i18n';
import { IconButton, type IconName } from '../theme';
import { useWorkspace } from '../workspace';
import { Avatar } from './Avatar';
import { ConfirmDialog } from './ConfirmDialog';
import { avatarState, displayName, type FoldDetail, type FoldMember } from './model';
import { MessageBox } from './MessageBox';
import { memberPaneState, type MemberPaneState } from './panes';
import type { MemberActions } from './useMemberActions';

const addableAgents = ['claude', 'codex', 'gemini', 'cursor'] as const;

export interface MenuItem {
  key: string;
  icon: IconName;
  label: string;
  danger?: boolean;
  onClick: () => void;
}

export function ActionMenu({ label, items }: { label: string; items: MenuItem[] }) {
  const [open, setOpen] = useState(false);
  return (
    <div
      className="fold-menu"
      onKeyDown={(e) => {
        if (e.key === 'Escape' && open) {
          e.stopPropagation();
          setOpen(false);
        }
      }}
    >
      <IconButton
        icon="more"
        label={label}
        tooltip
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
      />
      {open && (
        <div className="fold-menu__items" role="group" aria-label={label}>
          {items.map((item) => (
            <IconButton
              key={item.key}
              icon={item.icon}
              label={item.label}
              tooltip
              className={item.danger ? 'fold-menu__danger' : undefined}
              data-action={item.key}
              onClick={() => {
                setOpen(false);
                item.onClick();
              }}
            />
          ))}
        </div>
      )}
    </div>
  );
}

export function MemberRow({
  member,
  detail,
  paneState,
  name,
  actions,
  onShowPane,
  onPoint,
}: {
  member: FoldMember;
  detail: FoldDetail;
  paneState: MemberPaneState;
  name: string;
  actions: MemberActions;
  onShowPane: (member: string) => void;
  onPoint: (member: string | null) => void;
}) {
  const { t } = useI18n();
  const archived = detail.fold.status === 'archived';
  const [renaming, setRenaming] = useState(false);
  const [label, setLabel] = useState('');
  const [messaging, setMessaging] = useState(false);
  const [removing, setRemoving] = useState(false);
  const onTask = detail.tasks.find((x) => x.owner === member.member && x.status === 'working');
  const m = member.member;
  const items: MenuItem[] = [];
  if (paneState !== 'closed') {
    items.push({
      key: 'show',
      icon: 'command',
      label: t('fold-action-show-pane-of', { member: name }),
      onClick: () => onShowPane(m),
    });
  }
  if (paneState !== 'closed' && paneState !== 'stopped') {
    items.push({
      key: 'message',
      icon: 'send',
      label: t('fold-action-message-of', { member: name }),
      onClick: () => setMessaging(true),
    });
  }
  const live = paneState === 'running' || paneState === 'unknown';
  items.push({
    key: 'nudge',
    icon: live ? 'bell' : 'play',
    label: t(
      paneState === 'closed'
        ? 'fold-action-open-agent'
        : paneState === 'stopped'
          ? 'fold-action-start-agent'
          : 'fold-action-nudge',
    ),
    onClick: () => void actions.nudge(m),
  });
  if (paneState === 'running') {
    items.push({
      key: 'stop',
      icon: 'stop',
      label: t('fold-action-stop-agent'),
      onClick: () => void actions.stop(m),
    });
  }
  if (member.role !== 'lead') {
    items.push({
      key: 'remove',
      icon: 'trash',
      label: t('fold-action-remove'),
      danger: true,
      onClick: () => setRemoving(true),
    });
  }
  const saveName = () => {
    setRenaming(false);
    void actions.rename(m, label);
  };
  const pill =
    paneState === 'closed' || paneState === 'stopped'
      ? t(`fold-pane-${paneState}`)
      : t(`fold-member-${member.state}`);
  return (
    <li
      className="fold-member"
      data-member={m}
      data-pane-state={paneState}
      onMouseEnter={() => onPoint(m)}
      onMouseLeave={() => onPoint(null)}
    >
      <div className="fold-member__row">
        <Avatar
          member={m}
          label={member.label}
          order={detail.members.map((x) => x.member)}
          state={avatarState(paneState, member.state)}
          size="md"
        />
        <div className="fold-member__main">
          <div className="fold-member__name">
            {renaming ? (
              <>
                <input
                  className="input"
                  autoFocus
                  maxLength={40}
                  value={label}
                  aria-label={t('fold-member-rename-label', { member: m })}
                  onChange={(e) => setLabel(e.target.value)}
                  onKeyDown={(e) => {
                    if (e.key === 'Enter') saveName();
                    else if (e.key === 'Escape') {
                      e.stopPropagation();
                      setRenaming(false);
                    }
                  }}
                />
                <button type="button" className="btn" onClick={saveName}>
                  {t('fold-member-rename-save')}
                </button>
              </>
            ) : (
              <>
                <span>{name}</span>
                {member.label && <span className="muted"> ({m})</span>}
                {!archived && (
                  <IconButton
                    icon="edit"
                    label={t('fold-member-rename', { member: name })}
                    size={12}
                    tooltip
                    onClick={() => {
                      setLabel(member.label ?? '');
                      setRenaming(true);
                    }}
                  />
                )}
              </>
            )}
            {member.role === 'lead' && <span className="chip">{t('fold-panel-lead')}</span>}
          </div>
          <div className="fold-member__status">
            <span
              className="fold-pill"
              data-state={
                paneState === 'closed' || paneState === 'stopped' ? paneState : member.state
              }
            >
              {pill}
            </span>
            {onTask && (
              <span className="muted" title={onTask.title}>
                {`${t('fold-member-on-task', { seq: onTask.seq })} · ${onTask.title}`}
              </span>
            )}
          </div>
        </div>
        {!archived && (
          <ActionMenu label={t('fold-member-actions', { member: name })} items={items} />
        )}
      </div>
      {messaging && (
        <MessageBox
          label={t('fold-action-message-of', { member: name })}
          placeholder={t('fold-message-placeholder', { member: name })}
          hint={t('fold-message-hint')}
          rows={3}
          onSend={(text) => {
            void actions.message(m, text);
            setMessaging(false);
          }}
          onCancel={() => setMessaging(false)}
        />
      )}
      {removing && (
        <ConfirmDialog
          title={t('fold-confirm-remove-title', { member: name })}
          subject={name}
          body={t('fold-confirm-remove-body')}
          confirmLabel={t('fold-action-remove')}
          danger
          onAnswer={(yes) => {
            setRemoving(false);
            if (yes) void actions.remove(m);
          }}
        />
      )}
    </li>
  );
}

export function MembersSection({
  detail,
  actions,
  onShowPane,
  onPoint,
}: {
  detail: FoldDetail;
  actions: MemberActions;
  onShowPane: (member: string) => void;
  onPoint: (member: string | null) => void;
}) {
  const { t } = useI18n();
  const panes = useWorkspace((s) => s.panes);
  const [agent, setAgent] = useState('');
  const foldId = detail.fold.id;
  return (
    <section className="fold-members">
      <h3 className="fold-section__title">{t('fold-panel-members')}</h3>
      <ul className="fold-members__list">
        {detail.members.map((member) => (
          <MemberRow
            key={member.member}
            member={member}
            detail={detail}
            paneState={memberPaneState({ panes }, foldId, member.member)}
            name={displayName(detail, member.member)}
            actions={actions}
            onShowPane={onShowPane}
            onPoint={onPoint}
          />
        ))}
      </ul>
      {detail.fold.status !== 'archived' && (
        <div className="fold-members__add">
          <label>
            <span>{t('fold-panel-add-member')}</span>
            <select className="input" value={agent} onChange={(e) => setAgent(e.target.value)}>
              <option value="">{t('fold-panel-add-member-pick')}</option>
              {addableAgents.map((a) => (
                <option key={a} value={a}>
                  {a}
                </option>
              ))}
            </select>
          </label>
          {agent !== '' && (
            <div className="fold-members__confirm" role="group">
              <p>{t('fold-add-agent-confirm', { agent, fold: detail.fold.name })}</p>
              <div className="fold-form__actions">
                <button
                  type="button"
                  className="btn btn--primary"
                  onClick={() => {
                    setAgent('');
                    void actions.add(agent);
                  }}
                >
                  {t('fold-add-agent-button', { agent })}
                </button>
                <button type="button" className="btn" onClick={() => setAgent('')}>
                  {t('fold-cancel')}
                </button>
              </div>
            </div>
          )}
        </div>
      )}
    </section>
  );
}
