const wrappers = new Set(['sudo', 'env', 'nice', 'time', 'nohup', 'command', 'builtin', 'exec']);
// The wrappers' options whose value is the next word (`sudo -u builder aider` runs aider).
const optionsWithValue: Record<string, Set<string>> = {
  sudo: new Set(['-u', '-g', '-h', '-p', '-C', '-D', '-r', '-t', '-U', '-T']),
  env: new Set(['-u', '-C', '-S']),
  nice: new Set(['-n']),
  time: new Set(['-f', '-o']),
  exec: new Set(['-a']),
};
const separators = new Set(['|', ';', '&', '(', ')']);

/**
 * The words of the last simple command of a shell line: white space separates, quotes group, a
 * backslash escapes, and any of | ; & ( ) starts a new command. Leading NAME=value assignments
 * and wrapper commands (sudo, env, nice, ...) with their options are dropped; an unfinished last
 * word is kept.
 */
export function splitShellWords(line: string): string[] {
  let words: string[] = [];
  let word = '';
  let inWord = false;
  let quote: '"' | "'" | null = null;
  const end = () => {
    if (inWord) words.push(word);
    word = '';
    inWord = false;
  };
  for (let i = 0; i < line.length; i++) {
    const c = line[i];
    if (quote) {
      if (c === quote) quote = null;
      else if (c === '\\' && quote === '"' && i + 1 < line.length) word += line[++i];
      else word += c;
      continue;
    }
    if (c === '\\') {
      inWord = true;
      if (i + 1 < line.length) word += line[++i];
    } else if (c === '"' || c === "'") {
      inWord = true;
      quote = c;
    } else if (/\s/.test(c)) {
      end();
    } else if (separators.has(c)) {
      end();
      words = [];
    } else {
      inWord = true;
      word += c;
    }
  }
  end();
  let i = 0;
  for (;;) {
    while (i < words.length && /^[A-Za-z_][A-Za-z0-9_]*=/.test(words[i])) i++;
    if (i < words.length && wrappers.has(words[i])) {
      const takesValue = optionsWithValue[words[i]];
      i++;
      while (i < words.length && words[i].startsWith('-')) {
        i += takesValue?.has(words[i]) ? 2 : 1;
      }
      continue;
    }
    break;
  }
  return words.slice(i);
}
