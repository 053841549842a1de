import { Component, type ErrorInfo, type ReactNode } from 'react';
import type { Translate } from '../features/i18n';

const maxDetails = 8000;

export type CrashReport = (message: string, details: string) => void;

interface Props {
  t: Translate;
  onError: CrashReport;
  reload?: () => void;
  children: ReactNode;
}

interface State {
  error: Error | null;
  details: string;
}

function asError(value: unknown): Error {
  return value instanceof Error ? value : new Error(String(value));
}

/** The error, its stack and the component stack, cut so a runaway stack cannot flood the audit. */
export function crashDetails(error: Error, componentStack?: string | null): string {
  const parts = [`${error.name}: ${error.message}`];
  if (error.stack) parts.push(error.stack);
  if (componentStack) parts.push(`Component stack:${componentStack}`);
  return parts.join('\n\n').slice(0, maxDetails);
}

/**
 * Replaces the whole interface when a render throws. It sits outside the i18n provider, so it
 * keeps the translator of the starting locale.
 */
export class CrashScreen extends Component<Props, State> {
  state: State = { error: null, details: '' };

  static getDerivedStateFromError(value: unknown): Partial<State> {
    const error = asError(value);
    return { error, details: crashDetails(error) };
  }

  componentDidCatch(value: unknown, info: ErrorInfo) {
    const error = asError(value);
    const details = crashDetails(error, info.componentStack);
    this.setState({ details });
    console.error('Quorvane UI crashed:', error, info.componentStack);
    try {
      this.props.onError(error.message, details);
    } catch {
      // The report is best effort; the screen must show regardless.
    }
  }

  render() {
    const { error, details } = this.state;
    if (!error) return this.props.children;
    const { t } = this.props;
    const reload = this.props.reload ?? (() => window.location.reload());
    return (
      <main className="app-crash" role="alert" aria-labelledby="app-crash-title">
        <h1 id="app-crash-title" className="app-crash__title">
          {t('app-crash-title')}
        </h1>
        <p className="app-crash__body">{t('app-crash-body')}</p>
        <pre className="app-crash__details ltr" dir="ltr">
          {details}
        </pre>
        <div className="app-crash__actions">
          <button
            type="button"
            className="btn"
            onClick={() => {
              navigator.clipboard?.writeText(details).catch(() => {});
            }}
          >
            {t('app-crash-copy')}
          </button>
          <button type="button" className="btn btn--primary" onClick={reload}>
            {t('app-crash-reload')}
          </button>
        </div>
      </main>
    );
  }
}
