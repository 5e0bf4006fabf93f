import type { AppSettings } from '../settings/appSettings';

export const currentOnboardingVersion = 1;

// The settings change that marks the welcome tour done on this computer.
export function onboardingDonePatch(): Pick<
  AppSettings,
  'onboardingCompleted' | 'onboardingVersion'
> {
  return { onboardingCompleted: true, onboardingVersion: currentOnboardingVersion };
}
