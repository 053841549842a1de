import type { LockApi } from '../bridge/others';
import { LockSettings } from '../features/lock';
import { SettingsSheet } from '../features/settings';
import { TilesPanel } from '../features/tiles';

/** The settings sheet with the pages other features own; loaded on the sheet's first opening. */
export default function SettingsSlot({ lock }: { lock: LockApi | null }) {
  return <SettingsSheet pages={{ tiles: <TilesPanel />, lock: <LockSettings lock={lock} /> }} />;
}
