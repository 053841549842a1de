import { useEffect, useState } from 'react';
import { useApp } from '../app-store';
import { useI18n } from '../i18n';
import { useTerminals } from '../workspace';
import {
  emptyForm,
  formFromProfile,
  profileCommandLine,
  profileFromForm,
  storedProfiles,
  withProfile,
  type ProfileForm,
  type ShellProfile,
} from './profiles';

const shellListId = 'profiles-editor-shells';

/** The detected shells' paths; a failing or missing terminal client gives none. */
function useShellPaths(): string[] {
  const terminals = useTerminals();
  const [paths, setPaths] = useState<string[]>([]);
  useEffect(() => {
    if (!terminals) return;
    let live = true;
    terminals
      .shells()
      .then((list) => {
        if (live) setPaths(list.shells.map((s) => s.path));
      })
      .catch(() => {});
    return () => {
      live = false;
    };
  }, [terminals]);
  return paths;
}

export function ProfilesEditor() {
  const { t } = useI18n();
  const values = useApp((s) => s.settings.values);
  const setSetting = useApp((s) => s.setSetting);
  const profiles = storedProfiles(values['terminal.profiles']);
  const shells = useShellPaths();
  const [form, setForm] = useState<ProfileForm | null>(null);
  const [error, setError] = useState<string | null>(null);

  const open = (next: ProfileForm | null) => {
    setForm(next);
    setError(null);
  };

  const save = async () => {
    if (!form) return;
    const others = profiles.filter((p) => p.id !== form.id).map((p) => p.id);
    const made = profileFromForm(form, others);
    if (!made.ok) {
      setError(
        made.error.id === 'profile-error-env'
          ? t(made.error.id, { line: made.error.line })
          : t(made.error.id),
      );
      return;
    }
    const answer = await setSetting('terminal.profiles', withProfile(profiles, made.profile));
    if (answer !== null) setError(t('settings-invalid', { reason: answer }));
    else open(null);
  };

  const remove = async (profile: ShellProfile) => {
    const rest = profiles.filter((p) => p.id !== profile.id);
    let answer = await setSetting('terminal.profiles', rest);
    if (answer === null && values['terminal.defaultProfile'] === profile.id) {
      answer = await setSetting('terminal.defaultProfile', '');
    }
    setError(answer === null ? null : t('settings-invalid', { reason: answer }));
  };

  const field = (key: keyof Omit<ProfileForm, 'id'>) => ({
    value: form?.[key] ?? '',
    onChange: (e: { target: { value: string } }) =>
      setForm((f) => (f ? { ...f, [key]: e.target.value } : f)),
  });

  return (
    <section className="profiles-editor">
      {profiles.length === 0 && !form && <p className="muted">{t('profiles-empty')}</p>}
      {profiles.length > 0 && (
        <ul className="profiles-editor__list">
          {profiles.map((p) => (
            <li key={p.id} className="profiles-editor__item" data-profile={p.id}>
              <span className="profiles-editor__name" dir="auto">
                {p.name}
              </span>
              <code className="profiles-editor__command ltr">{profileCommandLine(p)}</code>
              <button
                type="button"
                className="btn btn--ghost"
                onClick={() => open(formFromProfile(p))}
              >
                {t('profile-edit')}
              </button>
              <button type="button" className="btn btn--ghost" onClick={() => void remove(p)}>
                {t('profile-remove')}
              </button>
            </li>
          ))}
        </ul>
      )}
      {error !== null && !form && (
        <p className="settings-row__error" role="alert">
          {error}
        </p>
      )}
      {form ? (
        <form
          className="profiles-editor__form"
          onSubmit={(e) => {
            e.preventDefault();
            void save();
          }}
        >
          <label className="field">
            {t('profile-name')}
            <input className="input" spellCheck={false} {...field('name')} />
          </label>
          <label className="field">
            {t('profile-shell')}
            <input
              className="input ltr"
              dir="ltr"
              spellCheck={false}
              list={shellListId}
              {...field('shell')}
            />
            <datalist id={shellListId}>
              {shells.map((s) => (
                <option key={s} value={s} />
              ))}
            </datalist>
          </label>
          <label className="field">
            {t('profile-args')}
            <textarea
              className="input ltr"
              dir="ltr"
              rows={3}
              spellCheck={false}
              {...field('args')}
            />
          </label>
          <label className="field">
            {t('profile-cwd')}
            <input className="input ltr" dir="ltr" spellCheck={false} {...field('cwd')} />
          </label>
          <label className="field">
            {t('profile-env')}
            <textarea
              className="input ltr"
              dir="ltr"
              rows={3}
              spellCheck={false}
              {...field('env')}
            />
          </label>
          {error !== null && (
            <p className="settings-row__error" role="alert">
              {error}
            </p>
          )}
          <div className="profiles-editor__actions">
            <button type="submit" className="btn btn--primary">
              {t('profile-save')}
            </button>
            <button type="button" className="btn btn--ghost" onClick={() => open(null)}>
              {t('profile-cancel')}
            </button>
          </div>
        </form>
      ) : (
        <button type="button" className="btn" onClick={() => open(emptyForm(shells[0] ?? ''))}>
          {t('profile-add')}
        </button>
      )}
    </section>
  );
}
