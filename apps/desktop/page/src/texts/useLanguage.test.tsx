import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { currentLocale, setCurrentTranslator } from './translator';
import { TranslatorContext } from './TranslatorContext';
import { useLanguage } from './useLanguage';
import { useTranslator } from './useTranslator';

function Leaf() {
  const { t, locale } = useTranslator();
  return (
    <span>
      {t('common.close')} {locale}
    </span>
  );
}

function Root() {
  const translator = useLanguage('system');
  return (
    <TranslatorContext.Provider value={translator}>
      <Leaf />
    </TranslatorContext.Provider>
  );
}

describe('useLanguage', () => {
  afterEach(() => {
    vi.restoreAllMocks();
    setCurrentTranslator(null);
  });

  it('follows the browser languages and sets the document language', () => {
    const languages = vi.spyOn(navigator, 'languages', 'get').mockReturnValue(['en-GB', 'de']);
    render(<Root />);
    expect(screen.getByText('Close en-GB')).toBeTruthy();
    expect(currentLocale()).toBe('en-GB');
    expect(document.documentElement.lang).toBe('en');

    languages.mockReturnValue(['en-AU']);
    act(() => {
      window.dispatchEvent(new Event('languagechange'));
    });
    expect(screen.getByText('Close en-AU')).toBeTruthy();
    expect(currentLocale()).toBe('en-AU');
  });

  it('gives the default translator without a provider', () => {
    render(<Leaf />);
    expect(screen.getByText('Close en-US')).toBeTruthy();
  });
});
