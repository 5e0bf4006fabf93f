import { useEffect, useRef, useState } from 'react';
import { isDesktopApp } from '../bridge/bridge';
import { isMacPlatform } from '../bridge/platform';
import {
  defaultQuickAddShortcut,
  normalizeQuickAddShortcut,
  quickAddChoices,
} from '../settings/quickAddChoices';
import { translate } from '../texts/translator';
import { setQuickAddShortcut, type QuickAddShortcutAnswer } from './shellCommands';

export interface QuickAddShortcutState {
  supported: boolean;
  registered: boolean;
  choice: string;
  accelerator: string;
  message: string;
}

export function unsupportedQuickAddShortcut(): QuickAddShortcutState {
  const isMac = isMacPlatform();
  const choice = defaultQuickAddShortcut(isMac);
  return {
    supported: false,
    registered: false,
    choice,
    accelerator: quickAddChoices(isMac).find((entry) => entry.value === choice)?.label ?? '',
    message: translate('quickAdd.shortcutUnsupported'),
  };
}

export function quickAddShortcutFromAnswer(
  answer: QuickAddShortcutAnswer | null | undefined,
): QuickAddShortcutState {
  const message = typeof answer?.message === 'string' ? answer.message : '';
  if (!answer || message === '') return unsupportedQuickAddShortcut();
  return {
    supported: true,
    registered: answer.registered === true,
    choice: normalizeQuickAddShortcut(answer.choice, isMacPlatform()),
    accelerator: typeof answer.accelerator === 'string' ? answer.accelerator : '',
    message,
  };
}

// Registers the chosen global shortcut with the back end and tells the settings how it went.
export function useQuickAddShortcut(choice: string): QuickAddShortcutState {
  const [state, setState] = useState<QuickAddShortcutState>(unsupportedQuickAddShortcut);
  const request = useRef(0);

  useEffect(() => {
    if (!isDesktopApp()) return undefined;
    const id = ++request.current;
    setQuickAddShortcut(normalizeQuickAddShortcut(choice, isMacPlatform())).then(
      (answer) => {
        if (request.current === id) setState(quickAddShortcutFromAnswer(answer));
      },
      () => undefined,
    );
    return () => {
      if (request.current === id) request.current += 1;
    };
  }, [choice]);

  return state;
}
