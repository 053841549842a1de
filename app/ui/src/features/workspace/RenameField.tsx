import { useEffect, useRef } from 'react';

/**
 * A one-line name editor: Enter or leaving it finishes with the trimmed text (null when empty),
 * Escape cancels. It finishes once; keys stop here so shortcuts do not fire while typing.
 */
export function RenameField({
  label,
  initial,
  className,
  onDone,
}: {
  label: string;
  initial: string;
  className: string;
  onDone: (value: string | null | undefined) => void;
}) {
  const input = useRef<HTMLInputElement>(null);
  const finished = useRef(false);
  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);
  const finish = (value: string | null | undefined) => {
    if (finished.current) return;
    finished.current = true;
    onDone(value);
  };
  const read = () => {
    const text = input.current?.value.trim() ?? '';
    return text === '' ? null : text;
  };
  return (
    <input
      ref={input}
      className={`input ${className}`}
      aria-label={label}
      defaultValue={initial}
      maxLength={80}
      dir="auto"
      onKeyDown={(e) => {
        e.stopPropagation();
        if (e.key === 'Enter') finish(read());
        else if (e.key === 'Escape') finish(undefined);
      }}
      onBlur={() => finish(read())}
    />
  );
}
