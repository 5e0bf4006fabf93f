import { useContext } from 'react';
import { TranslatorContext } from './TranslatorContext';
import type { Translator } from './translator';

export function useTranslator(): Translator {
  return useContext(TranslatorContext);
}
