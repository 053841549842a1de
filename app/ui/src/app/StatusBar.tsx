import type { ReactNode } from 'react';
import { useApp } from '../features/app-store';
import { useI18n } from '../features/i18n';

export function StatusBar({ updateItem }: { updateItem?: ReactNode }) {
  const { t } = useI18n();
  const coreMode = useApp((s) => s.coreMode);
  const appInfo = useApp((s) => s.appInfo);
  const native = coreMode === 'native';
  return (
    <footer className="statusbar">
      <span className="statusbar__item statusbar__core" data-core={coreMode}>
        {native && <span className="dot statusbar__dot" aria-hidden="true" />}
        {t(native ? 'status-core-native' : 'status-core-preview')}
      </span>
      {native && appInfo && (
        <span className="statusbar__item statusbar__schema">
          {t('status-schema', { version: appInfo.schemaVersion })}
        </span>
      )}
      <span className="statusbar__spacer" />
      {updateItem}
      {appInfo && (
        <span className="statusbar__item statusbar__version ltr">
          {t('status-version', { version: appInfo.version })}
        </span>
      )}
    </footer>
  );
}
