// What a command may send to the core. The engine's serialisation of a message overflows the web
// process's stack on values nested thousands deep, drops an own member named __proto__ on the way,
// and the core's parser refuses a lone surrogate; each is refused here, before anything is sent.

import { maxCallNesting } from '../../lib/jsonDepth';

export interface Refusal {
  readonly code: 'invalid-input';
  readonly message: string;
}

export const tooDeep: Refusal = {
  code: 'invalid-input',
  message: 'command arguments may nest at most ' + maxCallNesting + ' levels deep',
};
export const protoMember: Refusal = {
  code: 'invalid-input',
  message: 'command arguments may not have a member named __proto__',
};
export const notText: Refusal = {
  code: 'invalid-input',
  message: 'command arguments are not valid text: a string holds a lone surrogate',
};

// Nesting of a JSON text in one pass, brackets inside strings not counted.
function nestsDeeper(text: string, limit: number): boolean {
  let depth = 0;
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 92) i++;
      else if (c === 34) inString = false;
    } else if (c === 34) inString = true;
    else if (c === 91 || c === 123) {
      if (++depth > limit) return true;
    } else if (c === 93 || c === 125) depth--;
  }
  return false;
}

function hasProtoMember(text: string): boolean {
  if (!text.includes('"__proto__"')) return false;
  let found = false;
  JSON.parse(text, (key, value: unknown) => {
    if (key === '__proto__') found = true;
    return value;
  });
  return found;
}

// JSON.stringify writes a surrogate as an escape only when it is alone, which is no text. An
// escape counts when an even number of backslashes comes before it.
const loneSurrogate = /(?:^|[^\\])(?:\\\\)*\\u[dD][89a-fA-F]/;

/**
 * The message as it may be sent, or throws the refusal. The message itself is one level above its
 * arguments.
 */
export function checked(message: unknown): unknown {
  let text: string | undefined;
  try {
    text = JSON.stringify(message);
  } catch (err) {
    throw err instanceof RangeError ? tooDeep : err;
  }
  if (text === undefined || nestsDeeper(text, maxCallNesting + 1)) throw tooDeep;
  if (loneSurrogate.test(text)) throw notText;
  if (hasProtoMember(text)) throw protoMember;
  return JSON.parse(text);
}

/** The plain-text refusal of a page script that posts to the handlers itself. */
export const refusals = new Map<unknown, string>([
  [tooDeep, 'command refused: its arguments nest more than ' + maxCallNesting + ' levels deep'],
  [notText, 'command refused: its arguments are not valid text'],
  [protoMember, 'command refused: its arguments have a member named __proto__'],
]);
