import type { Transport } from './transport';
import type {
  AppInfo,
  AuditEvent,
  ClientMode,
  ExportReport,
  Json,
  SettingsSnapshot,
  UiAuditRequest,
  VerifyReport,
} from './types';

export type RestartAnswer = 'relaunch' | 'reload';

/** Application information, audit log, settings, UI state, quit and restart. */
export interface CoreClient {
  readonly mode: ClientMode;
  appInfo(): Promise<AppInfo>;
  recordUi(request: UiAuditRequest): Promise<AuditEvent>;
  recentAudit(limit: number): Promise<AuditEvent[]>;
  verifyAudit(): Promise<VerifyReport>;
  exportAudit(): Promise<ExportReport | null>;
  settingsGet(): Promise<SettingsSnapshot>;
  settingsSet(key: string, value: Json): Promise<SettingsSnapshot>;
  settingsReset(key: string): Promise<SettingsSnapshot>;
  uiStateGet(key: string): Promise<Json>;
  uiStateSet(key: string, value: Json): Promise<null>;
  uiStateClear(key: string): Promise<null>;
  quitRequest(): Promise<null>;
  quitConfirm(asked: boolean): Promise<null>;
  quitCancel(): Promise<null>;
  restartConfirm(asked: boolean): Promise<RestartAnswer>;
}

export function createCoreApi(t: Transport): CoreClient {
  return {
    mode: 'native',
    appInfo: () => t.invoke('app_info'),
    recordUi: (request) => t.invoke('audit_record', { request }),
    recentAudit: (limit) => t.invoke('audit_recent', { limit }),
    verifyAudit: () => t.invoke('audit_verify'),
    exportAudit: () => t.invoke('audit_export'),
    settingsGet: () => t.invoke('settings_get'),
    settingsSet: (key, value) => t.invoke('settings_set', { key, value }),
    settingsReset: (key) => t.invoke('settings_reset', { key }),
    uiStateGet: (key) => t.invoke('ui_state_get', { key }),
    uiStateSet: (key, value) => t.invoke('ui_state_set', { key, value }),
    uiStateClear: (key) => t.invoke('ui_state_clear', { key }),
    quitRequest: () => t.invoke('quit_request'),
    quitConfirm: (asked) => t.invoke('quit_confirm', { asked }),
    quitCancel: () => t.invoke('quit_cancel'),
    restartConfirm: (asked) => t.invoke('restart_confirm', { asked }),
  };
}
