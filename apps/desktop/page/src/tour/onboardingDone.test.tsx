import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { isOnboardingDone } from '../settings/appSettings';
import { useAppSettings } from '../settings/useAppSettings';
import { memoryStorage } from '../testing/memoryStorage';
import { onboardingDonePatch } from './onboardingDone';
import { WelcomeTour } from './WelcomeTour';

afterEach(cleanup);

// A root that stores what the tour hands back, as the frame does.
function TourHost({ storage }: { storage: ReturnType<typeof memoryStorage> }) {
  const { appSettings, updateAppSettings } = useAppSettings(storage);
  const done = () => updateAppSettings(onboardingDonePatch());
  return (
    <>
      <output data-testid="done">{String(isOnboardingDone(appSettings))}</output>
      <WelcomeTour
        folder={{ kind: 'desktop', path: '/tmp/tasks' }}
        folderDescription=""
        defaultFolderPath=""
        firstRun
        aiProvider={appSettings.aiProvider}
        onClose={vi.fn()}
        onUseDefaultVault={async () => true}
        onConnectVault={async () => true}
        onAddExampleTasks={async () => 4}
        onChooseProvider={(aiProvider) => updateAppSettings({ aiProvider })}
        onUseApp={done}
        onOpenSettings={done}
        onOpenPro={done}
      />
    </>
  );
}

describe('finishing the welcome tour', () => {
  it.each([
    ['Skip', []],
    ['Start', ['Next', 'Continue without adding']],
  ])('through %s stores onboardingCompleted and onboardingVersion', (last, before) => {
    const storage = memoryStorage();
    render(<TourHost storage={storage} />);
    expect(screen.getByTestId('done').textContent).toBe('false');
    for (const name of before) fireEvent.click(screen.getByRole('button', { name }));
    fireEvent.click(screen.getByRole('button', { name: last }));
    expect(screen.getByTestId('done').textContent).toBe('true');
    const stored = JSON.parse(storage.read('quillmark-ai-next.appSettings') ?? '{}');
    expect(stored.onboardingCompleted).toBe(true);
    expect(stored.onboardingVersion).toBe(1);
    expect(stored.aiProvider).toBe('none');
  });

  it('stores the cloud provider before opening the settings', () => {
    const storage = memoryStorage();
    render(<TourHost storage={storage} />);
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    fireEvent.click(screen.getByRole('button', { name: 'Continue without adding' }));
    fireEvent.click(screen.getByRole('radio', { name: 'Your own API key' }));
    fireEvent.click(screen.getByRole('button', { name: 'Add API key' }));
    const stored = JSON.parse(storage.read('quillmark-ai-next.appSettings') ?? '{}');
    expect(stored).toMatchObject({ aiProvider: 'gemini', onboardingCompleted: true });
  });
});
