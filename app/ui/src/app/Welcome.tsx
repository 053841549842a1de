import { useI18n, supportedLocales } from '../features/i18n';
import { Icon, type IconName } from '../features/theme';
import { HelpButton } from '../features/help';

const cards: { icon: IconName; title: string; body: string; anchor: string }[] = [
  { icon: 'palette', title: 'tile-theme-title', body: 'tile-theme-body', anchor: 'shell.theme' },
  {
    icon: 'languages',
    title: 'tile-language-title',
    body: 'tile-language-body',
    anchor: 'shell.language',
  },
  {
    icon: 'shield',
    title: 'tile-activity-title',
    body: 'tile-activity-body',
    anchor: 'shell.activity',
  },
];

export function Welcome({ onNewTab }: { onNewTab?: () => void }) {
  const { t } = useI18n();
  return (
    <section className="welcome" aria-labelledby="welcome-title">
      <div className="welcome__hero">
        <p className="welcome__eyebrow">{t('welcome-eyebrow')}</p>
        <h1 id="welcome-title" className="welcome__title">
          {t('welcome-title')}
        </h1>
        <p className="welcome__tagline aurora-text">{t('app-tagline')}</p>
        <p className="welcome__body">{t('welcome-body')}</p>
        <button
          type="button"
          className="btn btn--primary welcome__new"
          onClick={onNewTab}
          disabled={!onNewTab}
        >
          <Icon name="plus" />
          <span>{t('terminal-new')}</span>
        </button>
      </div>
      <div className="tiles">
        {cards.map((c) => (
          <article key={c.anchor} className="tile">
            <div className="tile__head">
              <Icon name={c.icon} size={18} />
              <h2 className="tile__title">{t(c.title)}</h2>
              <HelpButton anchor={c.anchor} />
            </div>
            <p className="tile__body">{t(c.body, { count: supportedLocales.length })}</p>
          </article>
        ))}
      </div>
    </section>
  );
}
