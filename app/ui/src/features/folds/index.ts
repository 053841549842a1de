export { FoldWakeDriver, startWakeDriver } from './FoldWakeDriver';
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
