// External links: a plain left click on an anchor that opens a new window (target "_blank", or
// Ctrl or Shift held) for http, https, mailto or tel goes to the system's handler.

export function handOnExternalLinks(
  target: Pick<Window, 'addEventListener'>,
  open: (url: string) => void,
) {
  target.addEventListener('click', (ev) => {
    if (ev.defaultPrevented || ev.button !== 0 || ev.metaKey || ev.altKey) return;
    const a = ev
      .composedPath()
      .find((n): n is HTMLAnchorElement => n instanceof HTMLAnchorElement && n.href !== '');
    if (!a) return;
    if (!(a.target === '_blank' || ev.ctrlKey || ev.shiftKey)) return;
    let url: URL;
    try {
      url = new URL(a.href);
    } catch {
      return;
    }
    if (!['http:', 'https:', 'mailto:', 'tel:'].includes(url.protocol)) return;
    ev.preventDefault();
    open(url.href);
  });
}
