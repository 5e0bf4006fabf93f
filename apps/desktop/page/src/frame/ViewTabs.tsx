import { useTranslator } from '../texts/useTranslator';
import { frameViews, type FrameView } from './frameViews';

export interface ViewTabsProps {
  view: FrameView;
  onChange: (view: FrameView) => void;
}

export function ViewTabs({ view, onChange }: ViewTabsProps) {
  const { t } = useTranslator();
  return (
    <div className="view-tabs" role="tablist" aria-label={t('view.tabsLabel')}>
      {frameViews.map((entry) => (
        <button
          key={entry.id}
          type="button"
          role="tab"
          className={entry.id === view ? 'is-active' : undefined}
          aria-selected={entry.id === view}
          data-view={entry.id}
          onClick={() => onChange(entry.id)}
        >
          {t(entry.labelKey)}
        </button>
      ))}
    </div>
  );
}
