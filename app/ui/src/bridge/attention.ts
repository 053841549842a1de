import { hasNativeBridge, nativeTransport } from './transport';

/** Asks the window shell to flag the window for the user; nothing in the browser preview. */
export function requestWindowAttention(): void {
  if (!hasNativeBridge()) return;
  nativeTransport()
    .invoke('plugin:window|request_user_attention', { value: 2 })
    .catch(() => {});
}
