// What the shell needs of the tile platform; the platform itself comes with the tiles.

export interface TilePlatform {
  start(): Promise<void>;
  reload(): Promise<void>;
  emit(event: string, detail?: unknown): void;
  dispose(): void;
  hasCommand(id: string): boolean;
  runCommand(id: string): Promise<boolean>;
  isCovered(): boolean;
}

/** No tiles: reported as loaded, never covering the window, doing nothing. */
export const InertTilePlatform: TilePlatform = {
  start: async () => {},
  reload: async () => {},
  emit: () => {},
  dispose: () => {},
  hasCommand: () => false,
  runCommand: async () => false,
  isCovered: () => false,
};
