import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppShell } from './app/AppShell';
import { CrashScreen } from './app/CrashScreen';
import { nativeClients } from './bridge';
import { createPreviewCore } from './bridge/previewCore';
import { createAppStore } from './features/app-store';
import { createTranslator, isKnownLocale, localeInfo } from './features/i18n';
import { browserStorage } from './lib/storage';
import './styles/index.css';

const native = nativeClients();
const core = native?.core ?? createPreviewCore({ storage: browserStorage() });

// The `locale` setting holds only real languages; "?pseudo=en-XA" or "?pseudo=ar-XB" shows a
// pseudo-locale for checking layouts and untranslated text.
const requested = new URLSearchParams(window.location.search).get('pseudo');
const pseudoLocale = isKnownLocale(requested) && localeInfo(requested)?.pseudo ? requested : null;

const store = createAppStore({
  core,
  languages: navigator.languages ?? [navigator.language],
  pseudoLocale,
});
const startT = createTranslator(store.getState().locale);

// The page itself never scrolls; focusing a far element must not shift the whole window.
window.scrollTo(0, 0);
window.addEventListener(
  'scroll',
  () => {
    if (window.scrollX !== 0 || window.scrollY !== 0) window.scrollTo(0, 0);
  },
  { passive: true },
);

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <CrashScreen
      t={startT}
      onError={(message, details) =>
        void store.getState().record({
          action: 'ui.app.crash',
          outcome: 'error',
          details: { message, details },
        })
      }
    >
      <AppShell store={store} terminals={native?.terminals ?? null} openFirstTab />
    </CrashScreen>
  </StrictMode>,
);
