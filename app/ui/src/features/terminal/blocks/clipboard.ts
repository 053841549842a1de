// Writing text to the system clipboard from a click whose text is only known after a round trip
// to the core. WebKit grants the clipboard to the click's own task only, so the write starts at
// once with a promised item; engines without promised items get the text when it is ready, and
// a hidden text area with the copy command is the last way out.

export async function writeClipboard(text: Promise<string>): Promise<void> {
  const clip = typeof navigator !== 'undefined' ? navigator.clipboard : undefined;
  if (clip?.write && typeof ClipboardItem === 'function') {
    try {
      const blob = text.then((s) => new Blob([s], { type: 'text/plain' }));
      await clip.write([new ClipboardItem({ 'text/plain': blob })]);
      return;
    } catch {
      // Fall through to the plain text write.
    }
  }
  const value = await text;
  if (clip?.writeText) {
    try {
      await clip.writeText(value);
      return;
    } catch {
      // Fall through to the copy command.
    }
  }
  const area = document.createElement('textarea');
  area.value = value;
  area.setAttribute('readonly', '');
  area.style.position = 'fixed';
  area.style.opacity = '0';
  document.body.appendChild(area);
  const active = document.activeElement as HTMLElement | null;
  area.select();
  try {
    if (!document.execCommand('copy')) throw new Error('the copy command was refused');
  } finally {
    area.remove();
    active?.focus?.();
  }
}
