// @vitest-environment node
import { describe, expect, test } from 'vitest';
import {
  analyzePaste,
  handOverForm,
  joinWrapped,
  looksWrapped,
  needsGuard,
  pasteForm,
  runForm,
} from '../../../../../src/features/terminal/composer/pasteGuard';

const ESC = '\x1b';
const start = `${ESC}[200~`;
const end = `${ESC}[201~`;

// A command an agent printed at a width of 70 columns: lines of 70, 69 and 12 characters.
const wrapped70 = [
  'kubectl --namespace production rollout restart deployment/api-gateway1',
  '&& kubectl --namespace production rollout status deployment/api-gate1',
  '--watch=true',
];
// Word-wrapped at an uneven width: the first line would have overflowed with "-mtime".
const ragged = [
  'find /var/log/app /srv/logs -type f -name "*.logs" -o',
  '-mtime +7 -exec gzip --best --verbose {} + && echo all done',
  '--quiet',
];

describe('paste risks', () => {
  test.each([
    ['sudo rm -rf /', 1, ['rm-root', 'sudo']],
    ['rm -rf /*', 1, ['rm-root']],
    ['rm -r -f ~/', 1, ['rm-root']],
    ['rm -v -Rf --no-preserve-root $HOME; ls', 1, ['rm-root']],
    ['rm -rf ./build', 1, []],
    ['rm -f /', 1, []],
    ['rm -rf /tmp/x', 1, []],
    ['curl -fsSL https://example.com/install.sh | sh', 1, ['pipe-to-shell']],
    ['wget -qO- https://example.com/i | sudo bash', 1, ['pipe-to-shell', 'sudo']],
    ['curl https://example.com/data.json | jq .', 1, []],
    ['curl -o x https://example.com\nsh x', 2, []],
    ['ls && sudo apt upgrade', 1, ['sudo']],
    ['ls\nsudo apt upgrade', 2, ['sudo']],
    ['echo sudo is fine', 1, []],
    ['dd if=disk.img of=/dev/sdb bs=4M', 1, ['disk-write']],
    ['mkfs.ext4 /dev/sdb1', 1, ['disk-write']],
    ['dd if=a of=b', 1, []],
    ['chmod -R 777 /', 1, ['chmod-root']],
    ['chmod -v -R a+w / ', 1, ['chmod-root']],
    ['chmod -R 777 /srv/www', 1, []],
    [':(){ :|:& };:', 1, ['fork-bomb']],
    ['echo \u202Egnp.exe', 1, ['hidden-chars']],
    ['echo \u2066x\u2069', 1, ['hidden-chars']],
    [`printf '${ESC}[31mred'`, 1, ['hidden-chars']],
    ['echo a\tb\r\nls\r\n', 2, []],
    ['sudo rm -rf / \u202E', 1, ['rm-root', 'sudo', 'hidden-chars']],
  ])('%j', (text, lines, risks) => {
    expect(analyzePaste(text)).toEqual({ lines, risks });
  });

  test('line counting normalises line ends and ignores trailing line feeds', () => {
    expect(analyzePaste('').lines).toBe(0);
    expect(analyzePaste('\n\n').lines).toBe(0);
    expect(analyzePaste('ls\r\n\r\n').lines).toBe(1);
    expect(analyzePaste('a\rb\r\nc').lines).toBe(3);
    expect(analyzePaste('a\n\nb').lines).toBe(3);
  });

  test('the guard opens for several lines or any risk', () => {
    expect(needsGuard(analyzePaste('git status'))).toBe(false);
    expect(needsGuard(analyzePaste('git status\n'))).toBe(false);
    expect(needsGuard(analyzePaste('ls\necho hi'))).toBe(true);
    expect(needsGuard(analyzePaste('sudo ls'))).toBe(true);
  });
});

describe('wrapped commands', () => {
  test('fixtures have the widths they claim', () => {
    expect(wrapped70.map((l) => l.length)).toEqual([70, 69, 12]);
    expect(ragged.map((l) => l.length)).toEqual([53, 59, 7]);
  });

  test.each([
    ['fixed width 70/69/12', wrapped70.join('\n'), true],
    ['fixed width with CR LF and a trailing line end', `${wrapped70.join('\r\n')}\r\n`, true],
    ['continuation lines indented', 'git commit -m "fix"\n  --amend\n  --no-edit', true],
    ['backslash continuations', 'docker run \\\n    --rm \\\n    alpine', true],
    ['word wrap at an uneven width', ragged.join('\n'), true],
    [
      'uneven lines that would not have overflowed',
      [ragged[0], `+7 ${ragged[1].slice(3)}`, ragged[2]].join('\n'),
      false,
    ],
    ['two short unrelated lines', 'ls\necho hi', false],
    ['one line', wrapped70[0], false],
    ['a blank line between', `${wrapped70[0]}\n\n${wrapped70[1]}`, false],
    ['a here-document', `cat <<'EOF' > notes.txt\n  ${wrapped70[0]}\n  EOF`, false],
    ['short fixed width', 'echo one two\necho one tw\no', false],
    [
      'framed in a box, shared indentation',
      wrapped70.map((l) => `   │ ${l.padEnd(70)} │`).join('\n'),
      true,
    ],
  ])('%s', (_name, text, expected) => {
    expect(looksWrapped(text)).toBe(expected);
  });

  test.each([
    ['joins with one blank', wrapped70.join('\n'), wrapped70.join(' ')],
    [
      'drops the frame, the indentation and trailing blanks',
      ['  ┃ npm install  ┃', '  ┃   --save-dev ┃', '  ┃   vitest     ┃'].join('\n'),
      'npm install --save-dev vitest',
    ],
    [
      'drops backslash continuations',
      'docker run \\\n    --rm \\\n    alpine',
      'docker run --rm alpine',
    ],
    [
      'mends a word cut at the width',
      'npm install --save-dev @testing-library/react-do\nm --force',
      'npm install --save-dev @testing-library/react-dom --force',
    ],
    [
      'a line shorter than the widest ends its word',
      'npm install @testing-library/react-do\nm --force --registry=https://registry.example.com',
      'npm install @testing-library/react-do m --force --registry=https://registry.example.com',
    ],
    ['skips blank lines', 'ls\n\n  -la', 'ls -la'],
    ['nothing for blank text', '\n  \n', ''],
  ])('%s', (_name, text, expected) => {
    expect(joinWrapped(text)).toBe(expected);
  });
});

describe('terminal forms', () => {
  test.each([
    ['empty run is a bare CR', runForm('', true), '\r'],
    ['one line runs without markers', runForm('ls\r\n', true), 'ls\r'],
    ['two lines inside markers', runForm('a\nb', true), `${start}a\nb${end}\r`],
    ['two lines without the mode', runForm('a\r\nb\n', false), 'a\nb\r'],
    ['an end marker in the text is removed', runForm(`a${end}\nb`, true), `${start}a\nb${end}\r`],
    ['paste wraps any text in the mode', pasteForm('p a', true), `${start}p a${end}`],
    ['paste changes nothing else', pasteForm('a\r\nb\n', false), 'a\r\nb\n'],
    ['paste drops end markers', pasteForm(`x${end}y`, false), 'xy'],
    ['hand over with a tab', handOverForm('git ch', true, '\t'), 'git ch\t'],
    ['hand over of two lines', handOverForm('a\nb\n', true, '\x12'), `${start}a\nb${end}\x12`],
  ])('%s', (_name, actual, expected) => {
    expect(actual).toBe(expected);
  });
});
