import { useId, useRef, useState, type KeyboardEvent } from 'react';
import { ModalDialog } from '../dialogs/ModalDialog';
import { clearLastCrash, readLastCrash } from '../errors/lastCrash';
import { useTranslator } from '../texts/useTranslator';
import { AboutTab } from './AboutTab';
import { AccountSettingsTab } from './account/AccountSettingsTab';
import { AiSettingsTab } from './ai/AiSettingsTab';
import { AppearanceTab } from './AppearanceTab';
import { FolderTab } from './FolderTab';
import { GeneralTab } from './GeneralTab';
import { MatricesSettings } from './MatricesSettings';
import type { SettingsDialogProps } from './settingsDialogTypes';
import { settingsTabFor, settingsTabs, type SettingsTabId } from './settingsTabs';

function nextTabIndex(key: string, index: number, count: number): number | null {
  switch (key) {
    case 'ArrowDown':
    case 'ArrowRight':
      return (index + 1) % count;
    case 'ArrowUp':
    case 'ArrowLeft':
      return (index - 1 + count) % count;
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
    default:
      return null;
  }
}

// Every persistent choice of the page; each control acts at once through the root.
export function SettingsDialog(props: SettingsDialogProps) {
  const { t } = useTranslator();
  const tabs = settingsTabs.filter(
    (entry) =>
      (entry.id !== 'ai' || props.aiTab !== undefined) &&
      (entry.id !== 'account' || props.accountTab !== undefined),
  );
  const [tab, setTab] = useState<SettingsTabId>(() => settingsTabFor(props.initialTab, tabs));
  // Read once, when the dialog opens.
  const [lastCrash, setLastCrash] = useState(() => readLastCrash());
  const id = useId();
  const tabButtons = useRef(new Map<SettingsTabId, HTMLButtonElement>());
  const tabId = (tabKey: SettingsTabId) => `${id}-tab-${tabKey}`;
  const panelId = `${id}-panel`;

  const onTabKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    const index = tabs.findIndex((entry) => entry.id === tab);
    const next = nextTabIndex(event.key, index, tabs.length);
    if (next === null) return;
    event.preventDefault();
    const nextTab = tabs[next].id;
    setTab(nextTab);
    tabButtons.current.get(nextTab)?.focus();
  };

  const onUseRecentFolder = (path: string) => {
    props.onClose();
    props.onUseRecentFolder(path);
  };

  const onClearLastCrash = () => {
    clearLastCrash();
    setLastCrash(null);
  };

  return (
    <ModalDialog title={t('settings.title')} size="wide" onClose={props.onClose}>
      <section className="settings-dialog">
        <nav
          role="tablist"
          aria-orientation="vertical"
          aria-label={t('settings.sectionsLabel')}
          onKeyDown={onTabKeyDown}
        >
          {tabs.map((entry) => {
            const active = entry.id === tab;
            return (
              <button
                key={entry.id}
                ref={(element) => {
                  if (element) tabButtons.current.set(entry.id, element);
                  else tabButtons.current.delete(entry.id);
                }}
                type="button"
                role="tab"
                id={tabId(entry.id)}
                className={active ? 'is-active' : undefined}
                aria-selected={active}
                aria-controls={panelId}
                tabIndex={active ? 0 : -1}
                onClick={() => setTab(entry.id)}
              >
                {t(entry.labelKey)}
              </button>
            );
          })}
        </nav>
        <div
          className="settings-tabpanel"
          role="tabpanel"
          id={panelId}
          aria-labelledby={tabId(tab)}
        >
          {tab === 'general' ? <GeneralTab {...props} /> : null}
          {tab === 'appearance' ? <AppearanceTab {...props} /> : null}
          {tab === 'ai' && props.aiTab ? (
            <AiSettingsTab
              {...props.aiTab}
              settings={props.settings}
              onSettingsChange={props.onSettingsChange}
            />
          ) : null}
          {tab === 'matrices' ? <MatricesSettings {...props} /> : null}
          {tab === 'folder' ? <FolderTab {...props} onUseRecentFolder={onUseRecentFolder} /> : null}
          {tab === 'account' && props.accountTab ? (
            <AccountSettingsTab {...props.accountTab} />
          ) : null}
          {tab === 'about' ? (
            <AboutTab {...props} lastCrash={lastCrash} onClearLastCrash={onClearLastCrash} />
          ) : null}
        </div>
      </section>
    </ModalDialog>
  );
}
