export { FoldApiProvider, useFoldApi } from './FoldApiProvider';
export { FoldsRoot } from './FoldsRoot';
export { FoldPanel } from './FoldPanel';
export { FoldNotices } from './FoldNotices';
export { FoldView } from './FoldView';
export { NewFoldDialog, RepoSetup, AutopilotField } from './NewFoldDialog';
export { TrySheet } from './TrySheet';
export { inertFoldTileHost, openTryTab, type FoldTileHost } from './tryPlan';
export type { TrySheetProps } from './FoldView';
export { FoldWakeDriver, startWakeDriver } from './FoldWakeDriver';
export {
  activeTabFold,
  closeFoldPanes,
  focusPaneInput,
  foldPanesOf,
  openMemberPane,
  openMemberPanes,
  openTrustTab,
  paneLaunchOf,
} from './memberPanes';
export * from './model';
export {
  bracketedPaste,
  findMemberPane,
  foldIdentityOf,
  isAtPrompt,
  memberPaneState,
  refreshFoldForegrounds,
  restartMemberAgent,
  runWakeups,
  sendToMember,
  stopMemberAgent,
  typeLine,
  typingPaneId,
  wakeMember,
} from './panes';
export type { FoldIdentity, MemberPaneState, WakeOutcome, WakeUp, WriteFn } from './panes';
export { FoldMemberBadge } from './Avatar';
