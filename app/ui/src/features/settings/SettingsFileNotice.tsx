import { useState } from 'react';
import { useApp } from '../app-store';
import { useI18n } from '../i18n';
import { IconButton } from '../theme';
import { NoticeSlot } from '../updates';
import './settings.css';

/** Where the JSON reader's message places the fault ("... at line 3, column 5 ..."). */
export function faultPlace(message: string): { line: number; column: number } | null {
  const found = /\bline (\d+), column (\d+)\b/.exec(message);
  return found ? { line: Number(found[1]), column: Number(found[2]) } : null;
}

/**
 * Says at start that the settings file could not be used as a whole, where its fault is, and that
 * the last good values are in use; the file itself is left alone until a setting is changed.
 */
export function SettingsFileNotice() {
  const { t } = useI18n();
  const issue = useApp((s) => s.settings.issues.find((i) => i.key === ''));
  const openSettings = useApp((s) => s.setSettingsOpen);
  const [dismissed, setDismissed] = useState(false);
  if (!issue || dismissed) return null;
  const place = faultPlace(issue.message);
  return (
    <NoticeSlot>
      <div className="settings-file-notice notice-card" role="status">
        <span className="settings-file-notice__text">
          {place ? t('settings-file-unread-at', place) : t('settings-file-unread')}
        </span>
        <button type="button" className="btn" onClick={() => openSettings(true)}>
          {t('settings-file-open')}
        </button>
        <IconButton
          icon="close"
          label={t('settings-file-dismiss')}
          size={14}
          tooltip
          onClick={() => setDismissed(true)}
        />
      </div>
    </NoticeSlot>
  );
}
