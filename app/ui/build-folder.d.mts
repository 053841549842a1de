export function uiBuildFolder(): string;
