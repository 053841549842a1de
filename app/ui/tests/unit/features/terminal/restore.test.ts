import { describe, expect, test } from 'vitest';
import {
  cleanScrollback,
  dividerText,
  isPlainShell,
} from '../../../../src/features/terminal/restore';

const divider = (time: string) => dividerText(`Restored from \u2068${time}\u2069`);

describe('restored scrollback', () => {
  test('restoring three times leaves one divider and one copy of the prompt line', () => {
    let screen = 'old output\r\n$ ';
    for (let i = 1; i <= 3; i++) {
      const { text } = cleanScrollback(screen);
      // What the pane shows after a restore: the cleaned text, a divider, a fresh prompt.
      screen = `${text}${divider(`day ${i}`)}$ `;
    }
    expect(screen.match(/Restored from/g)).toHaveLength(1);
    expect(screen.split('\r\n').filter((l) => l === '$ ')).toHaveLength(1);
    expect(cleanScrollback(screen).dropped).toBe(1);
  });

  test('text after a divider on its line is kept with the carried colours', () => {
    const line = '\x1b[2m── Restored from \u2068x\u2069 ──\x1b[0m  tail  ';
    expect(cleanScrollback(`a\r\n${line}\r\nb`)).toEqual({
      text: 'a\r\n\x1b[2m  tail\r\nb',
      dropped: 1,
    });
  });

  test('a line that only looks like a divider stays', () => {
    const text = '── not a divider ──\r\nx';
    expect(cleanScrollback(text)).toEqual({ text, dropped: 0 });
  });

  test.each([
    [{}, true],
    [{ shell: '/bin/zsh' }, true],
    [{ shell: 'C:\\Windows\\pwsh.EXE', args: ['-NoLogo'] }, true],
    [{ shell: '/usr/bin/bash', args: ['--login', '-i'] }, true],
    [{ shell: '/usr/bin/bash', args: ['-c', 'make'] }, false],
    [{ shell: '/usr/local/bin/claude' }, false],
  ])('isPlainShell(%j) is %s', (launch, plain) => {
    expect(isPlainShell(launch)).toBe(plain);
  });
});
