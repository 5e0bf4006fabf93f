import { Fragment } from 'react';
import { shortcutLabel, shortcutList } from '../shared/shortcutList';
import { useTranslator } from '../texts/useTranslator';

// The closed list of keyboard shortcuts on the About tab.
export function ShortcutsDisclosure() {
  const { t } = useTranslator();
  return (
    <details className="settings-group settings-disclosure">
      <summary>
        <h3>{t('settings.shortcuts')}</h3>
        <span className="settings-shortcut-count">
          {t('settings.shortcutCount', { count: shortcutList.length })}
        </span>
      </summary>
      <div className="settings-card">
        <dl className="settings-shortcut-grid">
          {shortcutList.map((entry) => (
            <Fragment key={entry.textKey}>
              <dt>
                {entry.combos.map((combo, index) => (
                  <Fragment key={combo}>
                    {index > 0 ? t('settings.shortcutOr') : null}
                    <kbd>{shortcutLabel(combo, t)}</kbd>
                  </Fragment>
                ))}
              </dt>
              <dd>{t(entry.textKey)}</dd>
            </Fragment>
          ))}
        </dl>
      </div>
    </details>
  );
}
