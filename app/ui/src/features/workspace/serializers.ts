// Each terminal pane registers a function that renders its screen and recent history as text;
// the snapshot reads them by pane id.

const serializers = new Map<string, () => string>();

/** Registers a pane's scrollback serializer; returns the function that removes it. */
export function registerSerializer(paneId: string, serialize: () => string): () => void {
  serializers.set(paneId, serialize);
  return () => {
    if (serializers.get(paneId) === serialize) serializers.delete(paneId);
  };
}

/** The pane's scrollback, or "" without a serializer or when it throws. */
export function scrollbackOf(paneId: string): string {
  try {
    return serializers.get(paneId)?.() ?? '';
  } catch {
    return '';
  }
}
