import { createContext } from 'react';
import { defaultTranslator, type Translator } from './translator';

export const TranslatorContext = createContext<Translator>(defaultTranslator);
