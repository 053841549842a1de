import { useId, type MouseEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { Icon, type IconName } from '../theme';
import './updates.css';

// A mouse press on a card button leaves the keyboard focus where it was (a terminal, usually).
export const keepFocus = (e: MouseEvent) => e.preventDefault();

/**
 * The column the corner cards share, so that two shown at once (the start's news of the memory
 * tools and of the settings file, say) stand one beneath the other instead of over each other.
 */
function noticeStack(): HTMLElement {
  const found = document.body.querySelector<HTMLElement>(':scope > .notice-stack');
  if (found) return found;
  const stack = document.createElement('div');
  stack.className = 'notice-stack';
  document.body.append(stack);
  return stack;
}

/** Shows `children` as one card of the corner's column. */
export function NoticeSlot({ children }: { children: ReactNode }) {
  return createPortal(children, noticeStack());
}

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
  return (
    <NoticeSlot>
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
      </section>
    </NoticeSlot>
  );
}
