import { useConfirmKeys } from '../../lib/confirmKeys';
import { useI18n } from '../i18n';
import { permissionClass, permissionLabel } from './manifest';
import type { TileCard } from './store';

/**
 * What a tile adds and asks for, in plain words, before it may run. Allow grants every available
 * permission it asks for; the rest are listed, dimmed, and never granted.
 */
export function ConsentSheet({
  card,
  onAllow,
  onClose,
}: {
  card: TileCard;
  onAllow: () => void;
  onClose: () => void;
}) {
  const { t } = useI18n();
  const allow = useConfirmKeys(onClose);

  const lock = card.lock;
  const commands = lock?.commands ?? [];
  const settings = lock?.settings ?? [];
  const events = [...new Set((lock?.hooks ?? []).map((h) => h.event))];
  const adds = commands.length + settings.length + events.length > 0;
  const asks = card.permissions.length > 0;
  const titleId = 'tile-consent-title';

  return (
    <div className="tile-consent__backdrop" onMouseDown={() => onClose()}>
      <div
        className="tile-consent"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onMouseDown={(e) => e.stopPropagation()}
      >
        <h2 id={titleId}>{t('tiles-consent-title', { name: card.name })}</h2>
        <p>{t('tiles-consent-intro', { name: card.name, id: card.id, version: card.version })}</p>
        {!adds && !asks && <p className="muted">{t('tiles-consent-nothing')}</p>}
        {adds && (
          <section className="tile-consent__adds">
            <h3>{t('tiles-consent-adds')}</h3>
            <ul>
              {commands.map((c) => (
                <li key={c.reg}>{t('tiles-consent-command', { title: c.title })}</li>
              ))}
              {settings.map((s) => (
                <li key={s.reg}>
                  {t('tiles-consent-setting', {
                    description: s.description.trim() === '' ? s.key : s.description,
                  })}
                </li>
              ))}
              {events.map((event) => (
                <li key={event}>
                  {t('tiles-consent-listens', {
                    event: t(`tile-event-${event.replaceAll('.', '-')}`),
                  })}
                </li>
              ))}
            </ul>
          </section>
        )}
        {asks && (
          <section className="tile-consent__asks">
            <h3>{t('tiles-consent-asks')}</h3>
            <ul>
              {card.permissions.map((p) => {
                const available = permissionClass(p.permission) === 'available';
                const label = t(permissionLabel(p.permission), { permission: p.permission });
                return (
                  <li
                    key={p.permission}
                    data-permission={p.permission}
                    data-unavailable={available ? undefined : ''}
                    className={available ? undefined : 'muted'}
                  >
                    {p.reason ? `${label} — ${p.reason}` : label}
                  </li>
                );
              })}
            </ul>
          </section>
        )}
        <div className="tile-consent__actions">
          <button type="button" className="btn" onClick={onClose}>
            {t('tiles-consent-cancel')}
          </button>
          <button
            ref={allow}
            type="button"
            className="btn btn--primary"
            onClick={() => {
              onAllow();
              onClose();
            }}
          >
            {t('tiles-consent-allow')}
          </button>
        </div>
      </div>
    </div>
  );
}
