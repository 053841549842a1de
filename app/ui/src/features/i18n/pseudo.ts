const lower = 'áƀçðéƒğĥîĵķļɱñöþǫŕšţûṽŵẋýž';
const upper = 'ÅƁÇÐÉƑĞĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ';
const accents = new Map<string, string>();
[...lower].forEach((c, i) => accents.set(String.fromCharCode(97 + i), c));
[...upper].forEach((c, i) => accents.set(String.fromCharCode(65 + i), c));

function blank(text: string): boolean {
  return text.trim() === '';
}

/** en-XA: accented letters, padded by 40 % of the original length with "~", in brackets. */
export function accentPseudo(text: string): string {
  if (blank(text)) return text;
  let out = '';
  for (const ch of text) out += accents.get(ch) ?? ch;
  const pad = Math.max(1, Math.floor(text.length * 0.4 + 0.5));
  return `[${out}${'~'.repeat(pad)}]`;
}

/** ar-XB: each text piece forced right to left, so mirrored layouts show with English text. */
export function bidiPseudo(text: string): string {
  if (blank(text)) return text;
  return `\u202e${text}\u202c`;
}

export const pseudoTransforms: Partial<Record<string, (text: string) => string>> = {
  'en-XA': accentPseudo,
  'ar-XB': bidiPseudo,
};
