// A node:test reporter that writes the first failing test of a file (its name, line and error) as
// one line of JSON, and nothing else; run.mjs names it when the run ends. A file whose process
// died is reported as one failed test carrying how the process ended; the last lines the file
// printed go with it.
export default async function* firstFailure(source) {
  let written = false;
  let printed = [];
  // The whole stream is read: a reporter that stops early aborts the run.
  for await (const event of source) {
    if (written) continue;
    if (event.type === 'test:stdout' || event.type === 'test:stderr') {
      printed = [...printed, ...event.data.message.split('\n').filter((l) => l.trim())].slice(-10);
      continue;
    }
    if (event.type !== 'test:fail') continue;
    written = true;
    const { name, line, details } = event.data;
    const wrapper = details?.error;
    const died = Boolean(wrapper?.signal) || Number.isInteger(wrapper?.exitCode);
    const ended = died ? (wrapper.signal ?? `status ${wrapper.exitCode}`) : null;
    // node:test wraps what the test threw; the cause is the error the test itself saw.
    const error = wrapper?.cause ?? wrapper;
    const message = error instanceof Error ? error.message : String(error);
    yield `${JSON.stringify({ name, line, message, ended, printed: died ? printed : [] })}\n`;
  }
}
