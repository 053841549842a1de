import { useId, useMemo } from 'react';
import type { AuditEvent, VerifyReport } from '../../bridge/types';
import { useApp } from '../app-store';
import { formattingLocale, useI18n, type Translate } from '../i18n';
import { drawerWidth, minDrawerWidth, usePanelWidth } from '../layout';
import { Icon, IconButton } from '../theme';
import './activity.css';
import { useActivity, type ExportStatus } from './store';

type Tone = 'success' | 'error';

function Chip({ tone, text }: { tone: Tone; text: string }) {
  return (
    <span className={`chip chip--${tone}`}>
      <span className="dot" aria-hidden="true" />
      {text}
    </span>
  );
}

/** The verification chip: a report's verdict, or the reason no verdict could be reached. */
export function verifyChip(
  t: Translate,
  report: VerifyReport | null,
  error: string | null,
): { tone: Tone; text: string } | null {
  if (error !== null)
    return { tone: 'error', text: t('activity-verify-failed', { reason: error }) };
  if (!report) return null;
  return report.intact
    ? { tone: 'success', text: t('activity-verified', { count: report.total }) }
    : { tone: 'error', text: t('activity-broken', { seq: report.firstBrokenSeq ?? 0 }) };
}

export function exportChip(
  t: Translate,
  status: ExportStatus,
): { tone: Tone; text: string } | null {
  if (status === null || status.kind === 'busy') return null;
  if (status.kind === 'failed') {
    return { tone: 'error', text: t('activity-export-failed', { reason: status.message }) };
  }
  const { result } = status;
  return result.intact
    ? {
        tone: 'success',
        text: t('activity-exported', { count: result.count, name: result.fileName }),
      }
    : {
        tone: 'error',
        text: t('activity-exported-broken', {
          name: result.fileName,
          seq: result.firstBrokenSeq ?? 0,
        }),
      };
}

/**
 * Formats an event time as the locale's medium time. A stored time that is not a date (a row
 * edited outside the program) is shown as it stands rather than failing the whole list.
 */
export function eventTime(format: Intl.DateTimeFormat, ts: string): string {
  const at = new Date(ts);
  return Number.isNaN(at.getTime()) ? ts : format.format(at);
}

function EventItem({ event, format }: { event: AuditEvent; format: Intl.DateTimeFormat }) {
  const { t } = useI18n();
  return (
    <li className="event">
      <time className="event__time" dateTime={event.ts}>
        {eventTime(format, event.ts)}
      </time>
      <span className="event__action">{event.action}</span>
      <span className="event__actor">{t(`actor-${event.actor.type}`)}</span>
    </li>
  );
}

function DrawerBody() {
  const { t, locale } = useI18n();
  const headingId = useId();
  const width = usePanelWidth('activity', drawerWidth, minDrawerWidth);
  const events = useActivity((s) => s.events);
  const verify = useActivity((s) => s.verify);
  const verifyError = useActivity((s) => s.verifyError);
  const exportStatus = useActivity((s) => s.exportStatus);
  const coreMode = useApp((s) => s.coreMode);
  const setActivityOpen = useActivity((s) => s.setActivityOpen);
  const verifyChain = useActivity((s) => s.verifyChain);
  const exportActivity = useActivity((s) => s.exportActivity);
  const format = useMemo(
    () => new Intl.DateTimeFormat(formattingLocale(locale), { timeStyle: 'medium' }),
    [locale],
  );
  const busy = exportStatus?.kind === 'busy';
  const verified = verifyChip(t, verify, verifyError);
  const exported = exportChip(t, exportStatus);

  return (
    <aside
      className="drawer"
      aria-labelledby={headingId}
      hidden={width === null}
      style={{ inlineSize: width ?? drawerWidth, flexBasis: width ?? drawerWidth }}
    >
      <div className="drawer__head">
        <Icon name="activity" />
        <h2 id={headingId} className="drawer__title">
          {t('activity-title')}
        </h2>
        <IconButton
          icon="close"
          label={t('activity-close')}
          onClick={() => void setActivityOpen(false)}
        />
      </div>
      <div className="drawer__verify">
        <button
          type="button"
          className="btn btn--primary"
          data-action="verify"
          onClick={() => void verifyChain()}
        >
          <Icon name="shield" />
          <span>{t('activity-verify')}</span>
        </button>
        <button
          type="button"
          className="btn"
          data-action="export"
          disabled={busy}
          onClick={() => void exportActivity()}
        >
          <Icon name="download" />
          <span>{t(busy ? 'activity-export-busy' : 'activity-export')}</span>
        </button>
        <div className="drawer__status" role="status" aria-live="polite" data-status="verify">
          {verified && <Chip {...verified} />}
        </div>
        <div className="drawer__status" role="status" aria-live="polite" data-status="export">
          {exported && <Chip {...exported} />}
        </div>
      </div>
      <div className="drawer__scroll">
        {coreMode === 'preview' && <p className="drawer__note">{t('activity-preview-note')}</p>}
        {events.length === 0 ? (
          <p className="drawer__note">{t('activity-empty')}</p>
        ) : (
          <ol className="drawer__list">
            {events.map((event) => (
              <EventItem key={event.id} event={event} format={format} />
            ))}
          </ol>
        )}
      </div>
    </aside>
  );
}

/** The audit log's drawer at the end of the main area; shown only while it is open. */
export function ActivityDrawer() {
  const open = useActivity((s) => s.activityOpen);
  return open ? <DrawerBody /> : null;
}
