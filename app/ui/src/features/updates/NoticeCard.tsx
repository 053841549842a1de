import { useId, type MouseEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { Icon, type IconName } from '../theme';

// A mouse press on a card button leaves the keyboard focus where it was (a terminal, usually).
export const keepFocus = (e: MouseEvent) => e.preventDefault();

/** The corner card the updater and the memory tools speak through; `children` are its buttons. */
export function NoticeCard({
  kind,
  icon,
  title,
  text,
  children,
}: {
  kind: string;
  icon: IconName;
  title: string;
  text: string;
  children: ReactNode;
}) {
  const titleId = useId();
  return createPortal(
    <section
      className="update-card"
      role="dialog"
      aria-modal="false"
      aria-labelledby={titleId}
      data-kind={kind}
    >
      <span className="update-card__icon" aria-hidden="true">
        <Icon name={icon} size={16} />
      </span>
      <div className="update-card__body">
        <h2 id={titleId} className="update-card__title">
          {title}
        </h2>
        <p className="update-card__text">{text}</p>
        <div className="update-card__actions">{children}</div>
      </div>
    </section>,
    document.body,
  );
}
