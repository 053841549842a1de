import { useMemo } from 'react';
import { useI18n } from '../i18n';
import { useTerminals, useWorkspaceStore } from '../workspace';
import { codePoints, displayName, freeMemberName, type FoldDetail, type LaunchPlan } from './model';
import {
  findMemberPane,
  refreshFoldForegrounds,
  restartMemberAgent,
  sendToMember,
  stopMemberAgent,
  wakeMember,
} from './panes';
import { openMemberPane } from './memberPanes';
import type { RunAction } from './useFoldDetail';
import { useFoldApi } from './FoldApiProvider';

export interface MemberActions {
  nudge(member: string): Promise<void>;
  stop(member: string): Promise<void>;
  message(member: string, text: string): Promise<void>;
  remove(member: string): Promise<void>;
  rename(member: string, text: string): Promise<void>;
  add(agent: string): Promise<void>;
}

/** The member actions of the fold view; each one's outcome becomes the view's notice. */
export function useMemberActions(detail: FoldDetail | null, run: RunAction): MemberActions {
  const api = useFoldApi();
  const store = useWorkspaceStore();
  const terminals = useTerminals();
  const { t } = useI18n();
  return useMemo(() => {
    const write = (id: string, data: string) => terminals?.write(id, data) ?? Promise.resolve();
    const atPrompt = async (id: string) => (terminals ? terminals.atPrompt(id) : null);
    const foldId = detail?.fold.id ?? '';
    const foldName = detail?.fold.name ?? '';
    const named = (member: string) => (detail ? displayName(detail, member) : member);
    const paneOf = (member: string) => findMemberPane(store.getState(), foldId, member);
    return {
      nudge: (member) =>
        run(async () => {
          await refreshFoldForegrounds(store.getState, atPrompt);
          const outcome = await wakeMember(
            store.getState(),
            foldId,
            member,
            detail?.wakeLine ?? '',
            write,
            null,
          );
          if (outcome === 'at-prompt') {
            await restartMemberAgent(store.getState(), foldId, member, write);
            return t('fold-done-started', { member: named(member) });
          }
          if (outcome === 'typed') {
            await api.markWoken(foldId, member, `nudge:${Date.now()}`, 'nudge');
            return t('fold-done-nudged', { member: named(member) });
          }
          const pane = paneOf(member);
          if (pane !== null) store.getState().closePane(pane);
          const plan = (await api.launch(foldId, member)) as unknown as LaunchPlan;
          openMemberPane(store, foldName, plan);
          return t('fold-done-opened', { member: named(member) });
        }),
      stop: (member) =>
        run(async () => {
          await stopMemberAgent(store.getState(), foldId, member, write);
          return t('fold-done-stopped', { member: named(member) });
        }),
      message: (member, text) =>
        run(async () => {
          const body = text.trim();
          await refreshFoldForegrounds(store.getState, atPrompt);
          const outcome = await sendToMember(store.getState(), foldId, member, body, write);
          if (outcome !== 'typed') return t('fold-message-not-running', { member: named(member) });
          await api.messageSent(foldId, member, codePoints(body));
          return t('fold-done-message', { member: named(member) });
        }),
      remove: (member) =>
        run(async () => {
          const name = named(member);
          await api.removeMember(foldId, member);
          const pane = paneOf(member);
          if (pane !== null) store.getState().closePane(pane);
          return t('fold-done-removed', { member: name });
        }),
      rename: (member, text) =>
        run(async () => {
          await api.renameMember(foldId, member, text);
          const label = text.trim();
          const pane = paneOf(member);
          if (pane !== null) store.getState().renamePane(pane, label === '' ? null : label);
          return t('fold-done-renamed', { member: label === '' ? member : label });
        }),
      add: (agent) =>
        run(async () => {
          const name = freeMemberName(agent, detail?.members.map((m) => m.member) ?? []);
          const plan = (await api.addMember(foldId, name)) as unknown as LaunchPlan;
          openMemberPane(store, foldName, plan);
          return t('fold-done-member', { member: plan.member });
        }),
    };
  }, [api, store, terminals, t, detail, run]);
}
