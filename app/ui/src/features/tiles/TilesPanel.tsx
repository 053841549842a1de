import { useState } from 'react';
import { useStore } from 'zustand';
import { HelpButton } from '../help';
import { useI18n } from '../i18n';
import { ConsentSheet } from './ConsentSheet';
import { useTileHost, type TilesPanelHost } from './host';
import { permissionLabel } from './manifest';
import type { TileCard } from './store';
import { TileSettingControl } from './TileSettingControl';
import './panel.css';

/** Log lines a card lists; the count shows every line kept. */
const shownLogLines = 50;

// The panel's promises reject when the core refuses; the cards then stay as they were.
const quietly = (work: unknown) => void Promise.resolve(work).catch(() => {});

function TileLog({ id }: { id: string }) {
  const { t } = useI18n();
  const host = useTileHost();
  const entries = useStore(host.store, (s) => s.logs[id]);
  if (!entries || entries.length === 0) return null;
  return (
    <details className="tile-card__log">
      <summary>{t('tiles-log', { count: entries.length })}</summary>
      <ol>
        {entries.slice(-shownLogLines).map((entry, i) => (
          <li key={i} data-level={entry.level}>
            {entry.text}
          </li>
        ))}
      </ol>
    </details>
  );
}

function TileSettings({ card, host }: { card: TileCard; host: TilesPanelHost }) {
  const values = useStore(host.store, (s) => s.settings[card.id]);
  const settings = card.lock?.settings ?? [];
  if (settings.length === 0) return null;
  return (
    <div className="tile-card__settings">
      {settings.map((setting) => (
        <TileSettingControl
          key={setting.reg}
          tile={card.id}
          setting={setting}
          value={values?.[setting.key]}
          onChange={(value) => quietly(host.setSetting(card.id, setting.key, value))}
        />
      ))}
    </div>
  );
}

function Card({ card, onReview }: { card: TileCard; onReview: () => void }) {
  const { t } = useI18n();
  const host = useTileHost();
  const { status, source } = card;
  const hasSwitch = status === 'ready' || status === 'running' || status === 'off';
  const on = status === 'ready' || status === 'running';
  const statusText =
    status === 'error'
      ? t('tiles-status-error', { reason: card.error ?? '' })
      : t(`tiles-status-${status}`);
  const where = source === 'bundled' ? '' : ` · ${card.folder}`;
  return (
    <article className="tile-card" data-status={status} data-tile={card.id}>
      <header className="tile-card__head">
        <h3 className="tile-card__name">{card.name}</h3>
        <span className="chip">{t(`tiles-source-${source}`)}</span>
        {card.version !== '' && <span className="tile-card__version">{card.version}</span>}
        {hasSwitch && (
          <button
            type="button"
            role="switch"
            className="switch tile-card__switch"
            aria-checked={on}
            aria-label={t('tiles-enabled', { name: card.name })}
            onClick={() => quietly(host.setEnabled(card.id, !on))}
          />
        )}
      </header>
      {card.description && <p className="tile-card__description">{card.description}</p>}
      <p className="tile-card__status" role={status === 'error' ? 'alert' : undefined}>
        {statusText}
        {where}
      </p>
      {source === 'trial' && <p className="muted">{t('tiles-trial-note')}</p>}
      <div className="tile-card__actions">
        {status === 'consent' && (
          <button type="button" className="btn btn--primary" onClick={onReview}>
            {t('tiles-review')}
          </button>
        )}
        {source === 'local' && status !== 'removed' && status !== 'error' && (
          <button type="button" className="btn" onClick={() => quietly(host.remove(card.id))}>
            {t('tiles-remove')}
          </button>
        )}
        {source === 'trial' && (
          <button type="button" className="btn" onClick={() => quietly(host.endTrial(card.id))}>
            {t('tiles-stop-trying')}
          </button>
        )}
        {status === 'removed' && (
          <button type="button" className="btn" onClick={() => quietly(host.restore(card.id))}>
            {t('tiles-restore')}
          </button>
        )}
      </div>
      {on && <TileSettings card={card} host={host} />}
      {status !== 'error' && status !== 'removed' && (
        <details className="tile-card__permissions">
          <summary>{t('tiles-permissions')}</summary>
          {card.permissions.length === 0 ? (
            <p className="muted">{t('tiles-no-permissions')}</p>
          ) : (
            <ul>
              {card.permissions.map((p) => (
                <li
                  key={p.permission}
                  data-permission={p.permission}
                  data-granted={card.granted.includes(p.permission) ? '' : undefined}
                >
                  {t(permissionLabel(p.permission), { permission: p.permission })}
                </li>
              ))}
            </ul>
          )}
        </details>
      )}
      <TileLog id={card.id} />
    </article>
  );
}

/** Every tile with its status, switch, actions, settings, permissions and log. */
export function TilesPanel() {
  const { t } = useI18n();
  const host = useTileHost();
  const tiles = useStore(host.store, (s) => s.tiles);
  const loaded = useStore(host.store, (s) => s.loaded);
  const [reviewing, setReviewing] = useState<string | null>(null);
  const consent = tiles.find((c) => c.id === reviewing && c.status === 'consent') ?? null;
  // A sheet whose tile no longer waits goes away for good.
  if (reviewing !== null && consent === null) setReviewing(null);
  return (
    <div className="tiles-panel">
      <div className="tiles-panel__bar">
        <p className="tiles-panel__intro">{t('tiles-intro')}</p>
        <HelpButton anchor="shell.tiles" />
        <button type="button" className="btn" onClick={() => quietly(host.openFolder())}>
          {t('tiles-open-folder')}
        </button>
        <button
          type="button"
          className="btn"
          onClick={() => quietly(host.reload().then(() => host.emit('app.ready')))}
        >
          {t('tiles-reload')}
        </button>
      </div>
      {loaded && tiles.length === 0 && <p className="muted">{t('tiles-empty')}</p>}
      {tiles.map((card) => (
        <Card
          key={`${card.source}:${card.id}`}
          card={card}
          onReview={() => setReviewing(card.id)}
        />
      ))}
      {consent && (
        <ConsentSheet
          card={consent}
          onAllow={() => quietly(host.approve(consent.id))}
          onClose={() => setReviewing(null)}
        />
      )}
    </div>
  );
}
