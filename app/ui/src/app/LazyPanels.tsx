import { lazy, Suspense, useState, type ReactNode } from 'react';
import type { LockApi } from '../bridge/others';
import { useApp } from '../features/app-store';

// The settings sheet, the command palette and the audit drawer are loaded on their first
// opening: none of them is needed for the first prompt, and their code would otherwise be parsed
// and run before it. Once loaded each stays mounted, as it did before, so a sheet reopens where it
// was left.
const Settings = lazy(() => import('./SettingsSlot'));
const Palette = lazy(() =>
  import('../features/palette/CommandPalette').then((m) => ({ default: m.CommandPalette })),
);
const Activity = lazy(() =>
  import('../features/activity/ActivityDrawer').then((m) => ({ default: m.ActivityDrawer })),
);

/** True from the first time `open` is true on. */
function useOpenedOnce(open: boolean): boolean {
  const [opened, setOpened] = useState(open);
  if (open && !opened) setOpened(true);
  return opened || open;
}

function Loaded({ when, children }: { when: boolean; children: ReactNode }) {
  return when ? <Suspense fallback={null}>{children}</Suspense> : null;
}

export function LazySettingsSheet({ lock }: { lock: LockApi | null }) {
  const opened = useOpenedOnce(useApp((s) => s.settingsOpen));
  return (
    <Loaded when={opened}>
      <Settings lock={lock} />
    </Loaded>
  );
}

export function LazyCommandPalette() {
  const opened = useOpenedOnce(useApp((s) => s.paletteOpen));
  return (
    <Loaded when={opened}>
      <Palette />
    </Loaded>
  );
}

export function LazyActivityDrawer() {
  const opened = useOpenedOnce(useApp((s) => s.activityOpen));
  return (
    <Loaded when={opened}>
      <Activity />
    </Loaded>
  );
}
