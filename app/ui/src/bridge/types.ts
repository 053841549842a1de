// Result and request shapes of the core's commands, as the interface receives them.

export type Json = null | boolean | number | string | Json[] | { [key: string]: Json };
export type JsonObject = { [key: string]: Json };

export interface CommandError {
  code: string;
  message: string;
}

export interface AppInfo {
  name: string;
  version: string;
  dataDir: string;
  schemaVersion: number;
}

export interface Actor {
  type: string;
  id: string;
  version?: string;
}

export interface AuditEvent {
  seq: number;
  id: string;
  ts: string;
  actor: Actor;
  action: string;
  target: { type: string; id: string } | null;
  outcome: string;
  workspaceId: string | null;
  sessionId: string | null;
  details: JsonObject;
  prevHash: string;
  hash: string;
}

export interface UiAuditRequest {
  action: string;
  targetType?: string;
  targetId?: string;
  outcome?: string;
  details?: JsonObject;
}

export interface VerifyReport {
  total: number;
  intact: boolean;
  firstBrokenSeq: number | null;
  firstBrokenId: string | null;
  head: string;
}

export interface ExportReport {
  count: number;
  intact: boolean;
  firstBrokenSeq: number | null;
  fileName: string;
}

export interface SettingsIssue {
  key: string;
  message: string;
}

export interface SettingsSnapshot {
  values: Record<string, Json>;
  modified: string[];
  issues: SettingsIssue[];
}

export interface SpawnRequest {
  shell?: string;
  args?: string[];
  cwd?: string;
  env?: [string, string][];
  cols: number;
  rows: number;
}

export interface SessionInfo {
  id: string;
  shell: string;
  shellId: string;
  cwd: string;
  pid: number | null;
  shellIntegration: boolean;
}

export interface AttachReply {
  session: SessionInfo;
  exited: boolean;
  code: number | null;
  /** The session's stored blocks behind the replay, in seq order, a running one last. */
  blocks?: Block[];
}

export interface Block {
  id: string;
  sessionId: string;
  seq: number;
  command: string;
  commandSource: string;
  cwd: string | null;
  gitBranch: string | null;
  startedAt: string;
  finishedAt: string | null;
  exitCode: number | null;
  state: string;
  interactive: boolean;
  outputBytes: number;
  bookmarked: boolean;
  label?: string | null;
}

export type BlockEvent =
  { kind: 'started' | 'finished'; seq: number; block: Block } | { kind: 'cwd'; path: string };

export interface ExitPayload {
  code: number | null;
}

export interface BlockOutput {
  head: string;
  tail: string;
  omittedBytes: number;
}

export interface HistoryEntry {
  command: string;
  lastUsedAt: string;
  uses: number;
  here: boolean;
}

export interface PathCompletion {
  text: string;
  isDir: boolean;
}

export interface ShellList {
  defaultShell: string;
  shells: { id: string; path: string }[];
}

export interface DocStat {
  size: number;
  modifiedMs: number;
}

export interface Doc {
  path: string;
  name: string;
  kind: 'markdown' | 'text' | 'image' | 'unsupported';
  text: string | null;
  extension: string;
  stat: DocStat;
}

export type UpdateStatus = { state: string } & JsonObject;

export interface TerminalHandlers {
  onData: (bytes: Uint8Array) => void;
  onExit: (code: number | null) => void;
  onBlock?: (event: BlockEvent) => void;
}

export type ClientMode = 'native' | 'preview';

/** One tile folder as the core read it: texts unparsed, one problem at most. */
export interface LocalTile {
  folder: string;
  manifest: string | null;
  code: string | null;
  locales: Record<string, string>;
  error: string | null;
}

/** What the core keeps of a tile. */
export interface TileRecord {
  id: string;
  version: string;
  source: string;
  enabled: boolean;
  granted: string[];
  consentHash: string | null;
  removed: boolean;
}
