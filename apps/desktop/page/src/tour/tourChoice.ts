import type { AiTypeId } from '../settings/aiTypeIds';

export type TourChoice = 'pro' | 'cloud' | 'local' | 'none';

export const tourChoices: readonly TourChoice[] = ['pro', 'cloud', 'local', 'none'];

const cloudProviders: readonly string[] = ['gemini', 'openai', 'anthropic', 'groq'];

function isCloudProvider(provider: unknown): boolean {
  return typeof provider === 'string' && cloudProviders.includes(provider);
}

// The tour's choice preselected from the stored provider; Pro only where it can be used.
export function tourChoiceFor(provider: unknown, proAvailable = true): TourChoice {
  if (provider === 'pro') return proAvailable ? 'pro' : 'none';
  if (provider === 'none' || provider === 'local') return provider;
  return isCloudProvider(provider) ? 'cloud' : 'none';
}

// The provider that finishing with a choice stores; a cloud choice keeps a cloud provider.
export function providerForChoice(choice: TourChoice, current: unknown): AiTypeId {
  if (choice !== 'cloud') return choice;
  return isCloudProvider(current) ? (current as AiTypeId) : 'gemini';
}
