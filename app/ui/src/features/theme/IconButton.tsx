import type { ComponentPropsWithRef } from 'react';
import { Icon, type IconName } from './Icon';

export type IconButtonProps = Omit<
  ComponentPropsWithRef<'button'>,
  'aria-label' | 'children' | 'title' | 'type'
> & {
  icon: IconName;
  /** What the button does, for a screen reader: an icon alone says nothing. */
  label: string;
  size?: number;
  /** A tooltip: the label itself, or a text of its own. */
  tooltip?: true | string;
};

/** A button that shows only an icon. */
export function IconButton({ icon, label, size, tooltip, className, ...rest }: IconButtonProps) {
  return (
    <button
      type="button"
      className={className ? `btn btn--ghost btn--icon ${className}` : 'btn btn--ghost btn--icon'}
      aria-label={label}
      title={tooltip === true ? label : tooltip}
      {...rest}
    >
      <Icon name={icon} size={size} />
    </button>
  );
}
