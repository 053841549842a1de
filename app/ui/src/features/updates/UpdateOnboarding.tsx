import { useEffect, useId, useRef, useState } from 'react';
import { useFocusReturn } from '../../lib/focusReturn';
import { useApp, useAppStore } from '../app-store';
import { useI18n } from '../i18n';
import { onboardingDue, onboardingKey, updateModes, type UpdateMode } from './model';
import './updates.css';

/**
 * The first-run question of how updates arrive. Asked in the desktop window until an answer is
 * stored; it has no cancel, since not answering is not one of the choices.
 */
export function UpdateOnboarding() {
  const { t } = useI18n();
  const app = useAppStore();
  const native = useApp((s) => s.coreMode === 'native');
  // Its answer would be the first save over a settings file that did not load: the question
  // waits for a start where the file is whole, and the file for the user's own change.
  const ready = useApp(
    (s) => s.settingsLoaded && !s.settings.issues.some((issue) => issue.key === ''),
  );
  const [open, setOpen] = useState(false);
  const [mode, setMode] = useState<UpdateMode>('automatic');
  const id = useId();
  const proceed = useRef<HTMLButtonElement>(null);
  const dialog = useRef<HTMLDivElement>(null);
  useFocusReturn(open);

  useEffect(() => {
    if (!native || !ready) return;
    let live = true;
    void app
      .getState()
      .loadUiState(onboardingKey)
      .then((stored) => {
        if (live && onboardingDue(stored)) setOpen(true);
      });
    return () => {
      live = false;
    };
  }, [app, native, ready]);

  // Modal: the terminal behind, which focuses itself once its shell starts, must not take the
  // keys meant for the question.
  useEffect(() => {
    if (!open) return;
    proceed.current?.focus();
    const keep = (e: FocusEvent) => {
      if (!dialog.current?.contains(e.target as Node)) proceed.current?.focus();
    };
    document.addEventListener('focusin', keep);
    return () => document.removeEventListener('focusin', keep);
  }, [open]);

  if (!open) return null;

  const answer = async () => {
    setOpen(false);
    const state = app.getState();
    // Without the setting in place the answer is not kept, so the question comes back next start
    // instead of standing for a mode that never applied.
    if ((await state.setSetting('updates.mode', mode)) !== null) return;
    await state.saveUiState(onboardingKey, { mode, answeredAt: new Date().toISOString() });
    await state.record({ action: 'ui.updates.onboard', details: { mode } });
  };

  return (
    <div className="palette-backdrop">
      <div
        ref={dialog}
        className="close-confirm update-onboarding"
        role="dialog"
        aria-modal="true"
        aria-labelledby={`${id}-title`}
        aria-describedby={`${id}-body`}
      >
        <h2 id={`${id}-title`}>{t('update-onboarding-title')}</h2>
        <p id={`${id}-body`} className="close-confirm__body">
          {t('update-onboarding-body')}
        </p>
        <div
          className="update-onboarding__choices"
          role="radiogroup"
          aria-label={t('setting-updates-mode-label')}
        >
          {updateModes.map((m) => (
            <label key={m} className="update-onboarding__choice" data-mode={m}>
              <input
                type="radio"
                name={`${id}-mode`}
                value={m}
                checked={mode === m}
                onChange={() => setMode(m)}
                aria-labelledby={`${id}-${m}`}
                aria-describedby={`${id}-${m}-detail`}
              />
              <span id={`${id}-${m}`} className="update-onboarding__label">
                {t(`setting-updates-mode-${m}`)}
                {m === 'automatic' && ` · ${t('update-onboarding-recommended')}`}
              </span>
              <span id={`${id}-${m}-detail`} className="update-onboarding__detail">
                {t(`update-onboarding-${m}-detail`)}
              </span>
            </label>
          ))}
        </div>
        <p className="update-onboarding__note">{t('update-onboarding-later')}</p>
        <div className="close-confirm__actions">
          <button
            ref={proceed}
            type="button"
            className="btn btn--primary"
            onClick={() => void answer()}
          >
            {t('update-onboarding-continue')}
          </button>
        </div>
      </div>
    </div>
  );
}
