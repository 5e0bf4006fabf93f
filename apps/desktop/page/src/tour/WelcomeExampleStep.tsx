import { useTranslator } from '../texts/useTranslator';
import { QuadrantGlyph } from '../views/QuadrantGlyph';
import { quadrantMeta, quadrantStyle } from '../views/quadrantMeta';
import type { ExampleProgress } from './exampleProgress';
import { WelcomeExampleNote } from './WelcomeExampleNote';
import { welcomeExamples } from './welcomeExamples';

// The second step: a brain dump and the same text sorted into the four boxes.
export function WelcomeExampleStep({ progress }: { progress: ExampleProgress }) {
  const { t } = useTranslator();
  return (
    <>
      <header className="welcome-hero">
        <h3>{t('welcome.exampleStepTitle')}</h3>
      </header>
      <div className="welcome-example">
        <div className="welcome-example-card">
          <h4>
            {t('welcome.brainDump')}{' '}
            <span className="welcome-badge">{t('welcome.exampleBadge')}</span>
          </h4>
          <p>{t('welcome.exampleParagraph')}</p>
        </div>
        <svg
          className="welcome-example-arrow"
          width="24"
          height="24"
          viewBox="0 0 24 24"
          fill="none"
          stroke="currentColor"
          strokeWidth="1.75"
          strokeLinecap="round"
          strokeLinejoin="round"
          aria-hidden="true"
          focusable="false"
        >
          <path d="M4 12h16M14 6l6 6-6 6" />
        </svg>
        <div className="welcome-example-card">
          <h4>
            {t('welcome.sorted')} <span className="welcome-badge">{t('welcome.exampleBadge')}</span>
          </h4>
          <ul className="welcome-sorted-list">
            {welcomeExamples.map((example) => {
              const title = t(example.titleKey);
              const action = t(quadrantMeta[example.quadrant].actionKey);
              return (
                <li
                  key={example.quadrant}
                  aria-label={t('welcome.sortedRowLabel', { title, action })}
                  style={quadrantStyle(example.quadrant)}
                >
                  <QuadrantGlyph lit={example.quadrant} />
                  <span className="welcome-sorted-title">{title}</span>
                  <span className="welcome-sorted-action">{action}</span>
                </li>
              );
            })}
          </ul>
        </div>
      </div>
      {progress.phase === 'failed' ? (
        <p className="welcome-status is-warning" role="alert">
          {t('welcome.exampleFailed')}
        </p>
      ) : null}
      <WelcomeExampleNote progress={progress} />
      {progress.phase === 'saving' ? (
        <p className="welcome-status" role="status" aria-live="polite">
          {t('welcome.addingExample')}
        </p>
      ) : null}
    </>
  );
}
