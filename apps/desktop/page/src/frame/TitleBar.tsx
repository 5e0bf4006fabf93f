import type { MouseEvent, ReactNode } from 'react';
import { isDesktopApp } from '../bridge/bridge';
import { errorText } from '../shared/errorText';
import { CloseIcon } from '../icons/CloseIcon';
import { GearIcon } from '../icons/GearIcon';
import { MinusIcon } from '../icons/MinusIcon';
import { RestoreIcon } from '../icons/RestoreIcon';
import { SquareIcon } from '../icons/SquareIcon';
import { useTranslator } from '../texts/useTranslator';
import { UpdateButton } from './UpdateButton';
import type { AppUpdate } from './useAppUpdate';
import { useWindowMaximized } from './useWindowMaximized';
import {
  hideWindowToTray,
  minimizeWindow,
  startWindowDrag,
  toggleMaximizeWindow,
} from '../shared/windowCommands';

export interface TitleBarProps {
  // The glyph beside the product name.
  glyph?: ReactNode;
  onOpenSettings: () => void;
  // The update hook's values; the update button shows while an update is known.
  update?: AppUpdate;
  // The AI sidebar's toggle: pressed while the sidebar is open.
  aiToggle?: { open: boolean; onToggle: (byKeyboard: boolean) => void };
  // A failed window button replaces the error list with its one message.
  onError: (message: string) => void;
}

function onButton(event: MouseEvent): boolean {
  return event.target instanceof Element && event.target.closest('button') !== null;
}

export function TitleBar({ glyph, onOpenSettings, update, aiToggle, onError }: TitleBarProps) {
  const { t } = useTranslator();
  const [maximized, setMaximized] = useWindowMaximized();
  // A page in a browser has no window of its own to minimize, maximize or hide.
  const windowControls = isDesktopApp();

  const toggleMaximize = () => {
    toggleMaximizeWindow().then(setMaximized, () => undefined);
  };

  const onMouseDown = (event: MouseEvent<HTMLElement>) => {
    if (event.button !== 0 || event.detail > 1 || onButton(event)) return;
    startWindowDrag().catch(() => undefined);
  };

  const onDoubleClick = (event: MouseEvent<HTMLElement>) => {
    if (onButton(event)) return;
    toggleMaximize();
  };

  const minimize = () => {
    minimizeWindow().then(
      (done) => {
        if (!done) onError(t('window.minimizeUnavailable'));
      },
      (error: unknown) => onError(errorText(error, String(error))),
    );
  };

  const hide = () => {
    hideWindowToTray().then(
      (done) => {
        if (!done) onError(t('window.closeUnavailable'));
      },
      (error: unknown) => onError(errorText(error, String(error))),
    );
  };

  return (
    <header className="title-bar" onMouseDown={onMouseDown} onDoubleClick={onDoubleClick}>
      <div className="title-lockup">
        {glyph}
        <h1>Quillmark AI</h1>
      </div>
      <div className="title-actions">
        {update && <UpdateButton {...update} />}
        {aiToggle ? (
          <button
            type="button"
            id="aiToggleBtn"
            className={aiToggle.open ? 'hit-target is-active' : 'hit-target'}
            title={t('ai.toggleTitle')}
            aria-label={t('ai.toggleLabel')}
            aria-pressed={aiToggle.open}
            onClick={(event) => aiToggle.onToggle(event.detail === 0)}
          >
            {t('ai.button')}
          </button>
        ) : null}
        <button
          type="button"
          id="settingsBtn"
          className="hit-target"
          title={t('settings.openTitle', { shortcut: 'Ctrl+,' })}
          aria-label={t('settings.open')}
          onClick={onOpenSettings}
        >
          <GearIcon />
        </button>
        {windowControls ? (
          <>
            <button
              type="button"
              id="minimizeBtn"
              className="hit-target"
              data-window-control=""
              title={t('window.minimizeTitle')}
              aria-label={t('window.minimize')}
              onClick={minimize}
            >
              <MinusIcon />
            </button>
            <button
              type="button"
              id="maximizeBtn"
              className="hit-target"
              data-window-control=""
              title={maximized ? t('window.restoreTitle') : t('window.maximizeTitle')}
              aria-label={maximized ? t('window.restore') : t('window.maximize')}
              onClick={toggleMaximize}
            >
              {maximized ? <RestoreIcon /> : <SquareIcon />}
            </button>
            <button
              type="button"
              id="closeBtn"
              className="hit-target"
              data-window-control=""
              title={t('window.hideToTrayTitle')}
              aria-label={t('window.hideToTray')}
              onClick={hide}
            >
              <CloseIcon />
            </button>
          </>
        ) : null}
      </div>
    </header>
  );
}
