// Privacy Screen: covers the window on demand, after idle minutes or when the window loses the
// focus, optionally behind the screen lock, and can keep the window out of screen captures.
// It uses only the public tile interface and records why it hid, never what was on screen.

export default function privacyScreen(qv) {
  qv.setting('idleMinutes', 0, qv.t('setting-idle'));
  qv.setting('hideWhenAway', false, qv.t('setting-away'));
  qv.setting('hideFromSharing', false, qv.t('setting-sharing'));
  qv.setting('showMessage', true, qv.t('setting-message'));
  qv.setting('transparency', 65, qv.t('setting-transparency'));
  qv.setting('requireUnlock', false, qv.t('setting-lock'));

  const look = () => {
    const plain = qv.settings.get('showMessage') === false;
    const raw = Number(qv.settings.get('transparency'));
    const transparency = Math.min(100, Math.max(0, Number.isFinite(raw) ? raw : 65));
    const dim = 100 - transparency;
    return plain ? { plain: true, dim } : { message: qv.t('curtain-message'), dim };
  };

  const hide = async (via) => {
    const shown = look();
    const lock = qv.settings.get('requireUnlock') === true;
    try {
      await qv.curtain.show({ ...shown, lock });
    } catch (error) {
      if (!lock || error?.name !== 'LockNotSetUpError') throw error;
      await qv.curtain.show(shown);
      await qv.toast(qv.t('lock-not-set-up'));
    }
    await qv.audit('hide', { via, lock });
  };

  const applySharing = () => qv.window.protect(qv.settings.get('hideFromSharing') === true);

  qv.command(qv.t('cmd-hide'), () => hide('command'), {
    id: 'hide',
    key: { mac: 'Shift+Meta+L', other: 'Ctrl+Alt+Shift+L' },
  });

  qv.on('app.ready', () => applySharing());
  qv.on('setting.changed', (change) => {
    if (change?.key === 'hideFromSharing') return applySharing();
  });
  qv.on('user.idle', (idle) => {
    const limit = qv.settings.get('idleMinutes');
    if (typeof limit === 'number' && limit > 0 && Number(idle?.minutes) >= limit) {
      return hide('idle');
    }
  });
  qv.on('window.blurred', () => {
    if (qv.settings.get('hideWhenAway') === true) return hide('away');
  });
}
