import { useEffect, useState } from 'react';

export const automationCrashEvent = 'quillmark-automation-crash';

function underAutomation(): boolean {
  return typeof navigator !== 'undefined' && navigator.webdriver === true;
}

// Lets the end-to-end tests make the interface fail. Inert unless the page is driven by
// WebDriver, which the program allows only when started with its automation flag.
export function AutomationCrashProbe() {
  const [message, setMessage] = useState<string | null>(null);

  useEffect(() => {
    if (!underAutomation()) return undefined;
    const onCrash = (event: Event) => {
      const detail = (event as CustomEvent<unknown>).detail;
      setMessage(typeof detail === 'string' && detail !== '' ? detail : 'Automation crash');
    };
    window.addEventListener(automationCrashEvent, onCrash);
    return () => window.removeEventListener(automationCrashEvent, onCrash);
  }, []);

  if (message !== null) throw new Error(message);
  return null;
}
