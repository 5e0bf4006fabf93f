import { useEffect } from 'react';
import type { Translator } from '../texts/translator';
import { trayLabelsFrom } from './trayLabels';
import { setTrayLabels } from '../shared/windowCommands';

// Hands the tray menu its texts whenever the language changes; a failure is ignored.
export function useTrayLabels(translator: Translator): void {
  useEffect(() => {
    setTrayLabels(trayLabelsFrom(translator.t)).catch(() => undefined);
  }, [translator]);
}
