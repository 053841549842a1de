import type { ReactNode } from 'react';
import { useI18n } from '../i18n';
import { Icon, type IconName } from '../theme';
import { Avatar } from './Avatar';
import {
  eventArgs,
  eventIcon,
  eventMessageId,
  eventTone,
  isUser,
  localDay,
  localTime,
  sortActivity,
  type FoldActivityItem,
  type FoldMember,
} from './model';

/** The fold's history as sentences, newest first, grouped by local day. */
export function ActivityList({
  events,
  members,
  lead,
}: {
  events: FoldActivityItem[];
  members: FoldMember[];
  lead?: ReactNode;
}) {
  const { t, locale } = useI18n();
  const order = members.map((m) => m.member);
  const name = (member: string) => members.find((m) => m.member === member)?.label || member;
  const groups: { day: string; first: FoldActivityItem; items: FoldActivityItem[] }[] = [];
  for (const item of sortActivity(events)) {
    const day = localDay(item.ts);
    const last = groups.at(-1);
    if (last && last.day === day) last.items.push(item);
    else groups.push({ day, first: item, items: [item] });
  }
  const dayText = (ts: string) => {
    const d = new Date(ts);
    return Number.isNaN(d.getTime())
      ? ''
      : new Intl.DateTimeFormat(locale, { dateStyle: 'medium' }).format(d);
  };
  return (
    <section className="fold-activity">
      {lead}
      <h3 className="fold-section__title">{t('fold-view-activity')}</h3>
      {events.length === 0 && <p className="muted">{t('fold-view-no-activity')}</p>}
      {groups.map((g, gi) => (
        <div key={gi} className="fold-activity__day">
          <div className="fold-activity__date">{dayText(g.first.ts)}</div>
          <ul className="fold-activity__list">
            {g.items.map((item, i) => {
              const you = isUser(item.actor);
              const member = !you && order.includes(item.actor);
              const who = you ? t('fold-you') : name(item.actor);
              return (
                <li
                  key={i}
                  className="fold-event"
                  data-tone={eventTone(item.action)}
                  data-action={item.action}
                >
                  <span className="fold-event__who">
                    <Avatar
                      member={item.actor}
                      label={you ? t('fold-you') : member ? name(item.actor) : item.actor}
                      order={order}
                      you={!member}
                    />
                    <span className="fold-event__badge">
                      <Icon name={eventIcon(item.action) as IconName} size={10} />
                    </span>
                  </span>
                  <span className="fold-event__text">
                    <span className="sr-only">{`${who}: `}</span>
                    {t(eventMessageId(item.action), eventArgs(item, name))}
                  </span>
                  <time className="fold-event__time muted" dateTime={item.ts}>
                    {localTime(item.ts)}
                  </time>
                </li>
              );
            })}
          </ul>
        </div>
      ))}
    </section>
  );
}
