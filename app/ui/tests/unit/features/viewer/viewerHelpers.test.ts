import { describe, expect, test, vi } from 'vitest';
import { numberHeadings } from '../../../../src/features/viewer/MarkdownView';
import { openExternal } from '../../../../src/features/viewer/links';
import { headingSlug, renderMarkdown } from '../../../../src/features/viewer/markdown';
import { resolveDocPath, shortLabels } from '../../../../src/features/viewer/paths';
import { findDecorations, terminalOptions } from '../../../../src/features/terminal/options';

describe('renderMarkdown', () => {
  test('keeps Markdown and removes what could run, restyle or submit', () => {
    const html = renderMarkdown(
      [
        '# Title',
        'line one',
        'line two',
        '<script>alert(1)</script><style>body{}</style><iframe src="x"></iframe>',
        '<p style="color:red" onclick="x()">styled</p><img src="a.png" srcset="b.png 2x">',
        '<form><button>go</button></form><a href="javascript:alert(1)">bad</a>',
        '',
        '| a | b |',
        '|---|---|',
        '| 1 | 2 |',
      ].join('\n'),
    );
    expect(html).toContain('<h1>Title</h1>');
    expect(html).toContain('line one\nline two');
    expect(html).toContain('<table>');
    for (const gone of [
      '<script',
      '<style',
      '<iframe',
      'style=',
      'onclick',
      'srcset',
      '<form',
      '<button',
      'javascript:',
    ]) {
      expect(html).not.toContain(gone);
    }
  });

  test('headings get slugs, repeated ones numbered', () => {
    expect(headingSlug('  Hello, World! -- ok ')).toBe('hello-world----ok');
    const root = document.createElement('div');
    root.innerHTML = renderMarkdown('# Intro\n## Intro\n### Other');
    numberHeadings(root);
    expect([...root.querySelectorAll('h1,h2,h3')].map((h) => h.id)).toEqual([
      'intro',
      'intro-1',
      'other',
    ]);
  });
});

describe('document paths', () => {
  test.each([
    ['img/a.png', '/docs', '/docs/img/a.png'],
    ['./../b.md#top', '/docs/sub', '/docs/b.md'],
    ['../../../x', '/a', '/x'],
    ['my%20file.md?raw', '/d', '/d/my file.md'],
    ['/abs/p.md', '/d', '/abs/p.md'],
    ['~/notes.md', '/d', '~/notes.md'],
  ])('%s in %s is %s', (target, folder, path) => {
    expect(resolveDocPath(target, folder)).toBe(path);
  });

  test('tab labels grow only where names clash', () => {
    expect(shortLabels(['/x/a/readme.md', '/x/b/readme.md', '/y/notes.txt'])).toEqual([
      'a/readme.md',
      'b/readme.md',
      'notes.txt',
    ]);
    expect(shortLabels(['/same', '/same'])).toEqual(['same', 'same']);
    expect(shortLabels(['/'])).toEqual(['/']);
  });
});

describe('openExternal', () => {
  test('opens web and mail addresses, refuses other schemes, and records both', async () => {
    const record = vi.fn();
    const open = vi.fn(async () => null);
    expect(await openExternal('https://example.com/a', record, open)).toBe(true);
    expect(open).toHaveBeenCalledWith('https://example.com/a');
    expect(record).toHaveBeenLastCalledWith({
      action: 'ui.link.open',
      details: { scheme: 'https', host: 'example.com' },
    });
    for (const url of ['file:///etc/passwd', 'javascript:alert(1)', 'not a url']) {
      expect(await openExternal(url, record, open)).toBe(false);
      expect(record).toHaveBeenLastCalledWith({
        action: 'ui.link.open',
        outcome: 'denied',
        details: { reason: 'scheme' },
      });
    }
    expect(open).toHaveBeenCalledTimes(1);
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(await openExternal('mailto:a@b.c', record, () => Promise.reject(new Error('no')))).toBe(
      false,
    );
    expect(error).toHaveBeenCalledWith('[link] could not open', expect.any(Error));
  });
});

describe('terminal options', () => {
  test('settings apply, missing or mistyped values fall back', () => {
    const read = (name: string) => (name === '--qv-font-mono' ? 'JetBrains Mono' : '');
    expect(terminalOptions({}, read, false)).toEqual({
      fontFamily: 'JetBrains Mono',
      fontSize: 13,
      lineHeight: 1.2,
      scrollback: 10_000,
      cursorStyle: 'bar',
      cursorBlink: true,
    });
    expect(
      terminalOptions(
        {
          'terminal.fontFamily': '  Fira Code ',
          'terminal.fontSize': 15,
          'terminal.lineHeight': '2',
          'terminal.cursorStyle': 'underline',
          'terminal.cursorBlink': true,
        },
        () => '',
        true,
      ),
    ).toMatchObject({
      fontFamily: 'Fira Code',
      fontSize: 15,
      lineHeight: 1.2,
      cursorStyle: 'underline',
      cursorBlink: false,
    });
    expect(terminalOptions({}, () => '', false).fontFamily).toBe(
      'Menlo, Monaco, Consolas, monospace',
    );
  });

  test('find colours take six-digit hex tokens only', () => {
    const tokens: Record<string, string> = {
      '--qv-color-accent': '#123456',
      '--qv-color-accent-3': 'red',
    };
    expect(findDecorations((n) => tokens[n] ?? '')).toEqual({
      matchBackground: '#2C3245',
      matchOverviewRuler: '#F5B451',
      activeMatchBackground: '#123456',
      activeMatchColorOverviewRuler: '#123456',
    });
  });
});
