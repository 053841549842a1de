import { useEffect } from 'react';
import { useApp } from '../app-store';
import { pageAudioContext, SoundPlayer, type TileSounds } from './sounds';

/** Gives the tile sounds the page's audio output and mutes them while the setting says so. */
export function TileSoundBinding({ sounds }: { sounds: TileSounds }) {
  const muted = useApp((s) => s.settings.values['appearance.tileSounds'] === false);
  useEffect(() => sounds.setMuted(muted), [sounds, muted]);
  useEffect(() => {
    const context = pageAudioContext();
    if (!context) return;
    const player = new SoundPlayer(context, window);
    sounds.setPlayer(player);
    return () => {
      sounds.setPlayer(null);
      player.dispose();
    };
  }, [sounds]);
  return null;
}
