import { useState, type KeyboardEvent } from 'react';
import { useI18n } from '../i18n';
import type { SettingRegistration, SettingValue } from './registrations';

/** The element id of a tile setting's control: anything outside [A-Za-z0-9_-] becomes "-". */
export const tileSettingId = (tile: string, key: string) =>
  `tile-setting-${tile}-${key}`.replace(/[^A-Za-z0-9_-]/g, '-');

const maxText = 1000;

/**
 * One tile setting: a drop-down for choices, a switch for a boolean, a number field of 0 or more,
 * or a text field. Typed text stays in the field until it is committed by leaving it or Enter.
 */
export function TileSettingControl({
  tile,
  setting,
  value,
  onChange,
}: {
  tile: string;
  setting: SettingRegistration;
  value: SettingValue | undefined;
  onChange: (value: SettingValue) => void;
}) {
  const { t } = useI18n();
  const [pending, setPending] = useState<string | null>(null);
  const [refused, setRefused] = useState(false);
  const id = tileSettingId(tile, setting.key);
  const current = value ?? setting.default;
  const label = setting.description.trim() === '' ? setting.key : setting.description;
  const blurOnEnter = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') e.currentTarget.blur();
  };

  let control;
  if (setting.choices) {
    control = (
      <select
        id={id}
        className="select"
        value={String(current)}
        onChange={(e) => onChange(e.target.value)}
      >
        {setting.choices.map((c) => (
          <option key={c.value} value={c.value}>
            {c.label}
          </option>
        ))}
      </select>
    );
  } else if (typeof setting.default === 'boolean') {
    control = (
      <button
        id={id}
        type="button"
        role="switch"
        className="switch"
        aria-checked={current === true}
        onClick={() => onChange(current !== true)}
      />
    );
  } else if (typeof setting.default === 'number') {
    const commit = () => {
      if (pending === null) return;
      const number = pending.trim() === '' ? NaN : Number(pending);
      if (!Number.isFinite(number) || number < 0) {
        setRefused(true);
        return;
      }
      setRefused(false);
      setPending(null);
      onChange(number);
    };
    control = (
      <input
        id={id}
        type="number"
        className="input tile-setting__number"
        min={0}
        value={pending ?? String(current)}
        aria-invalid={refused || undefined}
        onChange={(e) => setPending(e.target.value)}
        onBlur={commit}
        onKeyDown={blurOnEnter}
      />
    );
  } else {
    const commit = () => {
      if (pending === null) return;
      setPending(null);
      if (pending !== current) onChange(pending);
    };
    control = (
      <input
        id={id}
        type="text"
        className="input tile-setting__text"
        maxLength={maxText}
        value={pending ?? String(current)}
        onChange={(e) => setPending(e.target.value)}
        onBlur={commit}
        onKeyDown={blurOnEnter}
      />
    );
  }

  return (
    <div className="tile-setting" data-setting={setting.key}>
      <label htmlFor={id} className="tile-setting__label">
        {label}
      </label>
      {control}
      {refused && (
        <p className="tile-setting__error" role="alert">
          {t('tiles-setting-number')}
        </p>
      )}
    </div>
  );
}
