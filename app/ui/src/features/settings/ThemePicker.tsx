import { useRef, type KeyboardEvent } from 'react';
import { useApp } from '../app-store';
import { useI18n } from '../i18n';
import { resolveMode, useSystemDark } from '../theme';
import { isPaletteName, paletteNames, paletteSwatch, type PaletteName } from '../theme';

export interface ThemePickerProps {
  id: string;
  label: string;
  value: unknown;
  onChange: (name: PaletteName) => void;
}

export function ThemePicker({ id, label, value, onChange }: ThemePickerProps) {
  const { t } = useI18n();
  const mode = useApp((s) => s.themeMode);
  const prefersDark = useSystemDark();
  const resolved = resolveMode(mode, prefersDark);
  const selected: PaletteName = isPaletteName(value) ? value : 'mosaic';
  const group = useRef<HTMLDivElement>(null);

  const onKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    const rtl = group.current ? getComputedStyle(group.current).direction === 'rtl' : false;
    let step = 0;
    if (e.key === 'ArrowDown') step = 1;
    else if (e.key === 'ArrowUp') step = -1;
    else if (e.key === 'ArrowRight') step = rtl ? -1 : 1;
    else if (e.key === 'ArrowLeft') step = rtl ? 1 : -1;
    if (step === 0) return;
    e.preventDefault();
    const n = paletteNames.length;
    const next = paletteNames[(paletteNames.indexOf(selected) + step + n) % n];
    group.current?.querySelector<HTMLElement>(`[data-theme-option="${next}"]`)?.focus();
    onChange(next);
  };

  return (
    <div
      ref={group}
      id={id}
      className="theme-picker"
      role="radiogroup"
      aria-label={label}
      onKeyDown={onKeyDown}
    >
      {paletteNames.map((name) => {
        const swatch = paletteSwatch(name, resolved);
        const checked = name === selected;
        return (
          <button
            key={name}
            type="button"
            role="radio"
            className="theme-picker__option"
            data-theme-option={name}
            aria-checked={checked}
            tabIndex={checked ? 0 : -1}
            onClick={() => onChange(name)}
          >
            <span
              className="theme-picker__swatch"
              aria-hidden="true"
              style={{ background: swatch.canvas, color: swatch.text }}
            >
              <span className="theme-picker__card" style={{ background: swatch.raised }}>
                <span className="theme-picker__line" />
                <span className="theme-picker__line theme-picker__line--short" />
              </span>
              <span className="theme-picker__dots">
                <span style={{ background: swatch.accent }} />
                <span style={{ background: swatch.accent2 }} />
              </span>
            </span>
            <span className="theme-picker__name">{t(`setting-appearance-theme-${name}`)}</span>
          </button>
        );
      })}
    </div>
  );
}
