import { useEffect, useState, type ReactNode } from 'react';
import { HelpButton } from '../help';
import { useFocusReturn } from '../../lib/focusReturn';
import { useApp } from '../app-store';
import { useI18n } from '../i18n';
import { KeysEditor } from '../shortcuts';
import { IconButton } from '../theme';
import {
  isFilterActive,
  isRowSetting,
  isSettingsPage,
  settingMatches,
  settingsPages,
  type SettingsFilter,
  type SettingsPage,
} from './model';
import { ProfilesEditor } from './ProfilesEditor';
import { SettingsRegistryCopy } from '../../bridge/settingsRegistry';
import { SettingRow } from './SettingRow';
import './settings.css';

export interface SettingsSheetProps {
  /** The pages other parts of the program supply; a page without one shows no settings. */
  pages?: Partial<Record<SettingsPage, ReactNode>>;
}

const definitions = SettingsRegistryCopy.definitions;
const noFilter: SettingsFilter = { query: '', modifiedOnly: false };

function Issues() {
  const { t } = useI18n();
  const issues = useApp((s) => s.settings.issues);
  if (issues.length === 0) return null;
  return (
    <div className="settings-sheet__issues" role="status">
      <p>{t('settings-issues')}</p>
      <ul className="ltr" dir="ltr">
        {issues.map((issue, i) => (
          <li key={i}>{issue.key ? `${issue.key}: ${issue.message}` : issue.message}</li>
        ))}
      </ul>
    </div>
  );
}

function Content({
  page,
  filter,
  pages,
}: {
  page: SettingsPage;
  filter: SettingsFilter;
  pages: SettingsSheetProps['pages'];
}) {
  const { t, locale } = useI18n();
  const modified = useApp((s) => s.settings.modified);
  const filtering = isFilterActive(filter);
  const shown = filtering
    ? definitions.filter((d) => settingMatches(d, filter, modified, t, locale))
    : definitions.filter((d) => d.category === page);
  const has = (key: string) => shown.some((d) => d.key === key);
  const rows = shown.filter(isRowSetting);
  const profiles = has('terminal.profiles');
  const keys = has('keyboard.bindings');
  const extra = filtering ? null : (pages?.[page] ?? null);
  const empty = rows.length === 0 && !profiles && !keys && !extra;
  return (
    <div className="settings-sheet__content">
      {rows.map((def) => (
        <SettingRow key={def.key} def={def} />
      ))}
      {profiles && <ProfilesEditor />}
      {keys && <KeysEditor />}
      {extra}
      {empty && <p className="muted">{t('settings-no-results')}</p>}
    </div>
  );
}

/**
 * The settings dialog. It stays mounted so that its page, search text and check box survive
 * closing; the content below it (pending texts, errors, open forms) is dropped on every close.
 */
export function SettingsSheet({ pages }: SettingsSheetProps) {
  const { t } = useI18n();
  const open = useApp((s) => s.settingsOpen);
  useFocusReturn(open);
  const requested = useApp((s) => s.settingsCategory);
  const setSettingsOpen = useApp((s) => s.setSettingsOpen);
  const [page, setPage] = useState<SettingsPage>('appearance');
  const [filter, setFilter] = useState<SettingsFilter>(noFilter);
  const [seenRequest, setSeenRequest] = useState<string | null>(null);

  // A requested page replaces whatever the sheet showed, search and check box included.
  if (requested !== seenRequest) {
    setSeenRequest(requested);
    if (isSettingsPage(requested)) {
      setPage(requested);
      setFilter(noFilter);
    }
  }

  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      e.preventDefault();
      setSettingsOpen(false);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [open, setSettingsOpen]);

  if (!open) return null;
  const filtering = isFilterActive(filter);
  const choose = (next: SettingsPage) => {
    setPage(next);
    setFilter(noFilter);
  };

  return (
    <div className="settings-backdrop" onMouseDown={() => setSettingsOpen(false)}>
      <div
        className="settings-sheet"
        role="dialog"
        aria-modal="true"
        aria-labelledby="settings-sheet-title"
        onMouseDown={(e) => e.stopPropagation()}
      >
        <header className="settings-sheet__head">
          <h2 id="settings-sheet-title" className="settings-sheet__title">
            {t('settings-title')}
          </h2>
          <HelpButton anchor="shell.settings" />
          <input
            type="search"
            className="input settings-sheet__search"
            placeholder={t('settings-search')}
            aria-label={t('settings-search')}
            autoFocus
            value={filter.query}
            onChange={(e) => setFilter((f) => ({ ...f, query: e.target.value }))}
          />
          <label className="checkbox">
            <input
              type="checkbox"
              checked={filter.modifiedOnly}
              onChange={(e) => setFilter((f) => ({ ...f, modifiedOnly: e.target.checked }))}
            />
            {t('settings-modified-only')}
          </label>
          <IconButton
            icon="close"
            label={t('settings-close')}
            className="settings-sheet__close"
            onClick={() => setSettingsOpen(false)}
          />
        </header>
        <Issues />
        <div className="settings-sheet__body">
          <nav className="settings-sheet__nav">
            {settingsPages.map((p) => (
              <button
                key={p}
                type="button"
                className="settings-sheet__page"
                data-page={p}
                aria-current={!filtering && p === page ? 'page' : undefined}
                onClick={() => choose(p)}
              >
                {t(`settings-category-${p}`)}
              </button>
            ))}
          </nav>
          <Content page={page} filter={filter} pages={pages} />
        </div>
      </div>
    </div>
  );
}
