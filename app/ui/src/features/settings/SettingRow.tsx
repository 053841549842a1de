import { useState, type KeyboardEvent, type ReactNode } from 'react';
import type { Json } from '../../bridge/types';
import { useShortcutText } from '../commands';
import { HelpButton } from '../help';
import { useApp } from '../app-store';
import { localeInfo, useI18n, type Translate } from '../i18n';
import { ThemePicker } from './ThemePicker';
import { defaultFontName, precheckSetting, settingHelpAnchor, settingMessageId } from './model';
import { storedProfiles } from './profiles';
import type { SettingDef } from '../../bridge/settingsRegistry';

function enumLabel(def: SettingDef, value: string, t: Translate): string {
  if (def.key === 'appearance.themeMode') return t(`theme-${value}`);
  if (def.key === 'locale') {
    return value === 'system' ? t('language-system') : (localeInfo(value)?.nativeName ?? value);
  }
  return t(`${settingMessageId(def.key)}-${value}`);
}

const fontName = () =>
  typeof navigator === 'undefined' ? '' : defaultFontName(navigator.platform, navigator.userAgent);

/**
 * One plain setting: label, modified chip, help, description, error line, its control and, when
 * modified, a reset button. Typed text stays pending until the field loses focus; a refused value
 * keeps it so the user can correct it.
 */
export function SettingRow({ def }: { def: SettingDef }) {
  const { t } = useI18n();
  const values = useApp((s) => s.settings.values);
  const modified = useApp((s) => s.settings.modified.includes(def.key));
  const setSetting = useApp((s) => s.setSetting);
  const resetSetting = useApp((s) => s.resetSetting);
  // The quit question's description names the quit shortcut as this platform writes it.
  const quitKeys = useShortcutText('app.quit');
  const [pending, setPending] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const id = settingMessageId(def.key);
  const controlId = `${id}-control`;
  const labelId = `${id}-label`;
  const value = values[def.key];

  const commit = async (next: Json) => {
    const reason = precheckSetting(def.key, next);
    if (reason !== null) {
      setError(reason);
      return;
    }
    const answer = await setSetting(def.key, next);
    if (answer !== null) {
      setError(answer);
      return;
    }
    setError(null);
    setPending(null);
  };

  const commitPending = () => {
    if (pending === null) return;
    const next = def.type !== 'number' ? pending : pending.trim() === '' ? NaN : Number(pending);
    // Leaving a field without changing its value stores nothing (and records no change).
    if (next === value && error === null) setPending(null);
    else void commit(next);
  };

  const reset = async () => {
    setPending(null);
    setError(null);
    const answer = await resetSetting(def.key);
    if (answer !== null) setError(answer);
  };

  const blurOnEnter = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') e.currentTarget.blur();
  };

  let control: ReactNode;
  if (def.key === 'appearance.theme') {
    control = (
      <ThemePicker
        id={controlId}
        label={t(labelId)}
        value={value}
        onChange={(n) => void commit(n)}
      />
    );
  } else if (def.key === 'terminal.defaultProfile') {
    control = (
      <select
        id={controlId}
        className="select"
        value={typeof value === 'string' ? value : ''}
        onChange={(e) => void commit(e.target.value)}
      >
        <option value="">{t('profile-default-system')}</option>
        {storedProfiles(values['terminal.profiles']).map((p) => (
          <option key={p.id} value={p.id}>
            {p.name}
          </option>
        ))}
      </select>
    );
  } else if (def.type === 'boolean') {
    control = (
      <button
        id={controlId}
        type="button"
        role="switch"
        className="switch"
        aria-checked={value === true}
        onClick={() => void commit(value !== true)}
      />
    );
  } else if (def.type === 'enum') {
    control = (
      <select
        id={controlId}
        className="select"
        value={typeof value === 'string' ? value : ''}
        onChange={(e) => void commit(e.target.value)}
      >
        {(def.values ?? []).map((v) => (
          <option key={v} value={v}>
            {enumLabel(def, v, t)}
          </option>
        ))}
      </select>
    );
  } else if (def.type === 'number') {
    control = (
      <input
        id={controlId}
        type="number"
        className="input settings-row__number"
        min={def.min}
        max={def.max}
        step={def.integer ? 1 : 0.1}
        value={pending ?? (typeof value === 'number' ? String(value) : '')}
        onChange={(e) => setPending(e.target.value)}
        onBlur={commitPending}
        onKeyDown={blurOnEnter}
      />
    );
  } else {
    control = (
      <input
        id={controlId}
        type="text"
        className="input settings-row__text ltr"
        dir="ltr"
        spellCheck={false}
        maxLength={def.maxLength}
        placeholder={
          def.key === 'terminal.fontFamily'
            ? t('setting-terminal-font-family-placeholder', { font: fontName() })
            : undefined
        }
        value={pending ?? (typeof value === 'string' ? value : '')}
        onChange={(e) => setPending(e.target.value)}
        onBlur={commitPending}
        onKeyDown={blurOnEnter}
      />
    );
  }

  return (
    <div className="settings-row" data-setting={def.key} data-modified={modified ? '' : undefined}>
      <div className="settings-row__head">
        <label className="settings-row__label" id={labelId} htmlFor={controlId}>
          {t(labelId)}
        </label>
        {modified && <span className="chip settings-row__chip">{t('settings-modified')}</span>}
        <HelpButton anchor={settingHelpAnchor(def.key)} />
      </div>
      <p className="settings-row__description">
        {def.key === 'app.confirmQuit' && quitKeys === null
          ? t(`${id}-description-unbound`)
          : t(`${id}-description`, { keys: quitKeys ?? '' })}
      </p>
      {error !== null && (
        <p className="settings-row__error" role="alert">
          {t('settings-invalid', { reason: error })}
        </p>
      )}
      <div className="settings-row__control">
        {control}
        {modified && (
          <button type="button" className="btn btn--ghost" onClick={() => void reset()}>
            {t('settings-reset')}
          </button>
        )}
      </div>
    </div>
  );
}
