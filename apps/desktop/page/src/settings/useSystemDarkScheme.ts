import { useEffect, useState } from 'react';
import { darkSchemeQuery, systemPrefersDark } from './themes';

export function useSystemDarkScheme(): boolean {
  const [prefersDark, setPrefersDark] = useState(systemPrefersDark);

  useEffect(() => {
    if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return undefined;
    let query: MediaQueryList;
    try {
      query = window.matchMedia(darkSchemeQuery);
    } catch {
      return undefined;
    }
    const onChange = () => setPrefersDark(query.matches);
    query.addEventListener?.('change', onChange);
    // A change between the first render and subscribing is not lost.
    setPrefersDark(query.matches);
    return () => query.removeEventListener?.('change', onChange);
  }, []);

  return prefersDark;
}
