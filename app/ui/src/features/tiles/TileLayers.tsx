import { TileCurtain, type CurtainHost, type LockScreenSlot } from './TileCurtain';
import { TileNotices, type NoticesHost } from './TileNotices';

export type TileLayersHost = CurtainHost & NoticesHost;

/** The tile host's surfaces at the root of the interface, after the shell, in paint order. */
export function TileLayers({
  host,
  lockScreen,
}: {
  host: TileLayersHost;
  lockScreen?: LockScreenSlot;
}) {
  return (
    <>
      <TileCurtain host={host} lockScreen={lockScreen} />
      <TileNotices host={host} />
    </>
  );
}
