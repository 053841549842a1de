import { avatarHue, initialsOf, type AvatarState } from './model';

export function Avatar({
  member,
  label,
  order,
  you = false,
  state,
  size = 'sm',
}: {
  member: string;
  label?: string | null;
  order: readonly string[];
  you?: boolean;
  state?: AvatarState;
  size?: 'sm' | 'md';
}) {
  const text = you ? (label ?? '?').slice(0, 1).toUpperCase() : initialsOf(label || member);
  const style = you
    ? undefined
    : ({ '--fold-hue': avatarHue(member, order) } as React.CSSProperties);
  return (
    <span
      className={`fold-avatar fold-avatar--${size}`}
      data-you={you || undefined}
      data-state={state}
      style={style}
      aria-hidden="true"
    >
      {text}
    </span>
  );
}

/** A fold member's badge before its row label in the sidebar; `order` is its group's members. */
export function FoldMemberBadge({
  member,
  order,
  size = 'sm',
}: {
  member: string;
  order: readonly string[];
  size?: 'sm';
}) {
  return <Avatar member={member} order={order} size={size} />;
}
