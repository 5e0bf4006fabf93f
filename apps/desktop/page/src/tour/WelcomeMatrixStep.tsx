import type { Quadrant } from '@quillmark/core';
import { useTranslator } from '../texts/useTranslator';
import { QuadrantGlyph } from '../views/QuadrantGlyph';
import { quadrantMeta, quadrantStyle } from '../views/quadrantMeta';
import { welcomeExamples } from './welcomeExamples';

const rows: readonly { labelKey: string; quadrants: readonly Quadrant[] }[] = [
  { labelKey: 'welcome.important', quadrants: [1, 2] },
  { labelKey: 'welcome.notImportant', quadrants: [3, 4] },
];

function exampleTitleKey(quadrant: Quadrant): string {
  return welcomeExamples.find((example) => example.quadrant === quadrant)?.titleKey ?? '';
}

// The first step's picture: the four quadrants, each with an example.
export function WelcomeMatrixStep() {
  const { t } = useTranslator();
  return (
    <>
      <header className="welcome-hero">
        <h3>{t('welcome.matrixTitle')}</h3>
        <p>{t('welcome.matrixBody')}</p>
      </header>
      <div className="welcome-matrix" data-testid="welcome-matrix">
        <div className="welcome-matrix-columns" aria-hidden="true">
          <span />
          <span>{t('welcome.urgent')}</span>
          <span>{t('welcome.notUrgent')}</span>
        </div>
        {rows.map((row) => (
          <div key={row.labelKey} className="welcome-matrix-row">
            <span className="welcome-matrix-row-label">{t(row.labelKey)}</span>
            {row.quadrants.map((quadrant) => {
              const action = t(quadrantMeta[quadrant].actionKey);
              const label = t(quadrantMeta[quadrant].labelKey);
              const task = t(exampleTitleKey(quadrant));
              return (
                <div
                  key={quadrant}
                  className="welcome-matrix-cell"
                  role="group"
                  aria-label={t('welcome.cellLabel', { action, label, task })}
                  style={quadrantStyle(quadrant)}
                >
                  <QuadrantGlyph lit={quadrant} size={16} />
                  <strong>{action}</strong>
                  <span>{task}</span>
                </div>
              );
            })}
          </div>
        ))}
      </div>
    </>
  );
}
