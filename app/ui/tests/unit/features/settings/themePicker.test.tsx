import { fireEvent, render } from '@testing-library/react';
import { afterEach, expect, test } from 'vitest';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { AppStoreProvider, createAppStore } from '../../../../src/features/app-store';
import { I18nProvider } from '../../../../src/features/i18n';
import { ThemePicker } from '../../../../src/features/settings';
import type { PaletteName } from '../../../../src/features/theme';
import { memoryStorage } from '../../../../src/lib/storage';

afterEach(() => {
  document.body.innerHTML = '';
});

test.each<['ltr' | 'rtl', string, PaletteName]>([
  ['ltr', 'ArrowLeft', 'orchid'],
  ['ltr', 'ArrowRight', 'paper'],
  ['ltr', 'ArrowUp', 'orchid'],
  ['rtl', 'ArrowLeft', 'paper'],
  ['rtl', 'ArrowDown', 'paper'],
])('in %s, %s on mosaic chooses %s', (dir, key, expected) => {
  const app = createAppStore({
    core: createPreviewCore({ storage: memoryStorage() }),
    storage: memoryStorage(),
  });
  const chosen: string[] = [];
  const { container: host } = render(
    <AppStoreProvider store={app}>
      <I18nProvider locale="en">
        <ThemePicker id="p" label="Theme" value="mosaic" onChange={(n) => chosen.push(n)} />
      </I18nProvider>
    </AppStoreProvider>,
  );
  // jsdom does not inherit `direction`, so the picker's own computed direction is set directly.
  host.querySelector<HTMLElement>('.theme-picker')!.style.direction = dir;
  const selected = host.querySelector<HTMLElement>('[aria-checked="true"]')!;
  expect(selected.dataset.themeOption).toBe('mosaic');
  expect(selected.tabIndex).toBe(0);
  fireEvent.keyDown(selected, { key });
  expect(chosen).toEqual([expected]);
  expect((document.activeElement as HTMLElement).dataset.themeOption).toBe(expected);
});
