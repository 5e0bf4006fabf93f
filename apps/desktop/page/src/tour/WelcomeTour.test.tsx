import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { AiTypeId } from '../settings/aiTypeIds';
import { WelcomeTour } from './WelcomeTour';
import type { WelcomeTourProps } from './welcomeTourTypes';

afterEach(cleanup);

const desktopFolder = { kind: 'desktop', path: '/home/ann/Tasks' } as const;

function tourProps(overrides: Partial<WelcomeTourProps> = {}): WelcomeTourProps {
  return {
    folder: desktopFolder,
    folderDescription: 'Task folder: /home/ann/Tasks',
    defaultFolderPath: '/home/ann/Documents/Quillmark AI',
    firstRun: true,
    aiProvider: 'none',
    onClose: vi.fn(),
    onUseDefaultVault: vi.fn(async () => true),
    onConnectVault: vi.fn(async () => true),
    onAddExampleTasks: vi.fn(async () => 4),
    onChooseProvider: vi.fn(),
    onUseApp: vi.fn(),
    onOpenSettings: vi.fn(),
    onOpenPro: vi.fn(),
    ...overrides,
  };
}

function renderTour(overrides: Partial<WelcomeTourProps> = {}) {
  const props = tourProps(overrides);
  const view = render(<WelcomeTour {...props} />);
  return { props, ...view };
}

const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const progressLabel = () => screen.getByRole('progressbar').getAttribute('aria-label');

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((res) => (resolve = res));
  return { promise, resolve };
}

describe('WelcomeTour steps', () => {
  it('walks matrix, example and AI steps in order', () => {
    renderTour();
    expect(screen.getByRole('dialog', { name: 'Welcome to Quillmark AI' })).toBeTruthy();
    expect(progressLabel()).toBe('Step 1 of 3');
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('1');
    expect(document.querySelectorAll('.welcome-progress-segment.is-done')).toHaveLength(1);
    expect(screen.getByText('Every task goes in one of four boxes')).toBeTruthy();

    fireEvent.click(button('Next'));
    expect(progressLabel()).toBe('Step 2 of 3');
    expect(screen.getByText('Paste anything. AI sorts it.')).toBeTruthy();

    fireEvent.click(button('Continue without adding'));
    expect(progressLabel()).toBe('Step 3 of 3');
    expect(document.querySelectorAll('.welcome-progress-segment.is-done')).toHaveLength(3);
    expect(screen.getByText('Want AI to sort for you?')).toBeTruthy();

    fireEvent.click(button('Back'));
    expect(progressLabel()).toBe('Step 2 of 3');
  });

  it('draws the matrix with one example per quadrant', () => {
    renderTour();
    const matrix = screen.getByTestId('welcome-matrix');
    const cells = within(matrix).getAllByRole('group');
    expect(cells.map((cell) => cell.getAttribute('aria-label'))).toEqual([
      'Do First: Urgent & Important. For example, Pay rent',
      'Schedule: Not Urgent & Important. For example, Book my annual checkup',
      'Delegate: Urgent & Not Important. For example, Pick up the dry cleaning',
      "Eliminate: Not Urgent & Not Important. For example, Reorganize my phone's home screen",
    ]);
  });

  it('lists the sorted examples on the example step', () => {
    renderTour();
    fireEvent.click(button('Next'));
    const list = document.querySelector('.welcome-sorted-list') as HTMLElement;
    expect(
      within(list)
        .getAllByRole('listitem')
        .map((item) => item.getAttribute('aria-label')),
    ).toEqual([
      'Pay rent, Do First',
      'Book my annual checkup, Schedule',
      'Pick up the dry cleaning, Delegate',
      "Reorganize my phone's home screen, Eliminate",
    ]);
    expect(
      screen.getByText(
        'Sorted in advance, not by the AI, and nothing was sent. With your own list, you check each task like this before it is added.',
      ),
    ).toBeTruthy();
  });
});

describe('WelcomeTour folder block', () => {
  it('shows the open folder with Change folder...', () => {
    const { props } = renderTour();
    expect(screen.getByText('Your tasks stay on your computer')).toBeTruthy();
    expect(screen.getByText('/home/ann/Tasks').className).toBe('welcome-storage-path');
    fireEvent.click(button('Change folder...'));
    expect(props.onConnectVault).toHaveBeenCalledTimes(1);
  });

  it('keeps Next disabled until a folder is open', () => {
    const { props, rerender } = renderTour({ folder: null });
    expect(screen.getByText('Choose where to save your tasks')).toBeTruthy();
    expect(button('Next').disabled).toBe(true);
    rerender(<WelcomeTour {...props} folder={desktopFolder} />);
    expect(button('Next').disabled).toBe(false);
  });

  it('reads Setting up... while the default folder is set up, then clears', async () => {
    const answer = deferred<boolean>();
    renderTour({ folder: null, onUseDefaultVault: () => answer.promise });
    fireEvent.click(button('Use default folder'));
    expect(button('Setting up...').disabled).toBe(true);
    expect(button('Choose folder').disabled).toBe(true);
    expect(button('Skip').disabled).toBe(true);
    await act(async () => answer.resolve(true));
    expect(button('Use default folder').disabled).toBe(false);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it.each([
    ['answers false', async () => false],
    ['fails', async () => Promise.reject(new Error('denied'))],
  ])('shows the folder problem when choosing %s', async (_, onConnectVault) => {
    renderTour({ folder: null, onConnectVault });
    await act(async () => fireEvent.click(button('Choose folder')));
    expect(screen.getByRole('alert').textContent).toBe(
      'The task folder was not set up. Try the default folder again, or choose another.',
    );
  });

  // A tour whose folder is the root's: an action opens one (when `opens`), and the folder is
  // drawn after the answer, as the root draws it.
  function FolderHarness({ opens, start }: { opens: boolean; start: typeof desktopFolder | null }) {
    const [folder, setFolder] = useState<typeof desktopFolder | null>(start);
    const act = () => {
      const answer = deferred<boolean>();
      pending.push(() => {
        answer.resolve(opens);
        if (opens) setTimeout(() => setFolder(desktopFolder), 0);
      });
      return answer.promise;
    };
    return <WelcomeTour {...tourProps({ folder, onUseDefaultVault: act, onConnectVault: act })} />;
  }
  const pending: (() => void)[] = [];
  const block = () => document.querySelector('.welcome-storage');

  it.each([
    ['Use default folder', true, null, 'Change folder...'],
    ['Choose folder', true, null, 'Change folder...'],
    ['Change folder...', true, desktopFolder, 'Change folder...'],
    ['Use default folder', false, null, 'Use default folder'],
    ['Choose folder', false, null, 'Choose folder'],
  ] as const)(
    'keeps the focus in the block while %s runs (opens: %s), then hands it on',
    async (pressed, opens, start, focusAfter) => {
      vi.useFakeTimers();
      try {
        render(<FolderHarness opens={opens} start={start} />);
        await act(async () => vi.runAllTimersAsync()); // the dialog's first focus
        const clicked = button(pressed);
        clicked.focus();
        fireEvent.click(clicked);
        expect(clicked.disabled).toBe(true);
        expect(document.activeElement).toBe(block());
        await act(async () => pending.shift()!());
        // Answered; an opened folder is not drawn yet.
        expect(document.activeElement).not.toBe(document.body);
        await act(async () => vi.runAllTimersAsync());
        expect(document.activeElement).toBe(button(focusAfter));
      } finally {
        vi.useRealTimers();
      }
    },
  );

  it('leaves the focus where the person put it while the action ran', async () => {
    render(<FolderHarness opens={true} start={null} />);
    await act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
    fireEvent.click(button('Use default folder'));
    const skip = document.createElement('button');
    document.body.append(skip);
    skip.focus();
    await act(async () => pending.shift()!());
    await waitFor(() => expect(button('Change folder...')).toBeTruthy());
    expect(document.activeElement).toBe(skip);
    skip.remove();
  });

  it('disables Use default folder without a default path', () => {
    renderTour({ folder: null, defaultFolderPath: '' });
    expect(button('Use default folder').disabled).toBe(true);
  });
});

describe('WelcomeTour examples', () => {
  it('adds the examples once, then moves to the AI step with the note', async () => {
    const answer = deferred<number>();
    const onAddExampleTasks = vi.fn(() => answer.promise);
    renderTour({ onAddExampleTasks });
    fireEvent.click(button('Next'));
    fireEvent.click(button('Add 4 example tasks'));
    fireEvent.click(button('Add 4 example tasks'));
    expect(screen.getByRole('status').textContent).toBe('Adding the example tasks...');
    expect(button('Back').disabled).toBe(true);
    expect(button('Continue without adding').disabled).toBe(true);
    expect(onAddExampleTasks).toHaveBeenCalledTimes(1);
    await act(async () => answer.resolve(4));
    expect(progressLabel()).toBe('Step 3 of 3');
    expect(
      screen.getByText(
        '4 example tasks are in your Matrix. Edit, move or delete them like any other task.',
      ),
    ).toBeTruthy();
    fireEvent.click(button('Back'));
    expect(button('Next')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Add 4 example tasks' })).toBeNull();
  });

  it('cannot be closed while the examples are added, even from settings', async () => {
    const answer = deferred<number>();
    const { props } = renderTour({ firstRun: false, onAddExampleTasks: () => answer.promise });
    expect(screen.getByRole('button', { name: 'Close Welcome to Quillmark AI' })).toBeTruthy();
    fireEvent.click(button('Next'));
    fireEvent.click(button('Add 4 example tasks'));
    expect(screen.queryByRole('button', { name: 'Close Welcome to Quillmark AI' })).toBeNull();
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    expect(props.onClose).not.toHaveBeenCalled();
    await act(async () => answer.resolve(4));
  });

  it.each([
    ['answers 0', async () => 0],
    ['fails', async () => Promise.reject(new Error('disk full'))],
  ])('shows the failure when adding %s and allows a retry', async (_, first) => {
    const onAddExampleTasks = vi.fn(first).mockImplementationOnce(first);
    onAddExampleTasks.mockImplementation(async () => 4);
    renderTour({ onAddExampleTasks });
    fireEvent.click(button('Next'));
    await act(async () => fireEvent.click(button('Add 4 example tasks')));
    expect(screen.getByRole('alert').textContent).toBe(
      'The example tasks were not added. Try again, or continue without them.',
    );
    expect(progressLabel()).toBe('Step 2 of 3');
    await act(async () => fireEvent.click(button('Add 4 example tasks')));
    expect(onAddExampleTasks).toHaveBeenCalledTimes(2);
    expect(progressLabel()).toBe('Step 3 of 3');
  });
});

describe('WelcomeTour closing', () => {
  it('a first-run tour has no close button and ignores Escape', () => {
    const { props } = renderTour();
    expect(screen.queryByRole('button', { name: 'Close Welcome to Quillmark AI' })).toBeNull();
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    expect(props.onClose).not.toHaveBeenCalled();
  });

  it('a tour from settings closes with Escape and has no Skip', () => {
    const { props } = renderTour({ firstRun: false });
    expect(screen.queryByRole('button', { name: 'Skip' })).toBeNull();
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    expect(props.onClose).toHaveBeenCalledTimes(1);
    expect(props.onChooseProvider).not.toHaveBeenCalled();
    expect(props.onUseApp).not.toHaveBeenCalled();
  });

  it('Skip on the first step uses the app and leaves the provider alone', () => {
    const { props } = renderTour({ aiProvider: 'openai' });
    fireEvent.click(button('Skip'));
    expect(props.onUseApp).toHaveBeenCalledTimes(1);
    expect(props.onChooseProvider).not.toHaveBeenCalled();
  });
});

function goToAiStep() {
  fireEvent.click(button('Next'));
  fireEvent.click(button('Continue without adding'));
}

const checkedCard = () =>
  screen.getAllByRole('radio').find((card) => card.getAttribute('aria-checked') === 'true');

describe('WelcomeTour AI choice', () => {
  it.each<[AiTypeId, string]>([
    ['none', 'Not now'],
    ['openai', 'Your own API key'],
    ['groq', 'Your own API key'],
    ['local', 'Local AI'],
    ['pro', 'Quillmark Pro'],
  ])('preselects from the provider %s', (aiProvider, card) => {
    renderTour({ aiProvider });
    goToAiStep();
    expect(checkedCard()?.getAttribute('aria-labelledby')).toBeTruthy();
    expect(screen.getByRole('radio', { name: card }).getAttribute('aria-checked')).toBe('true');
  });

  it('lists four cards in order, only the selected one in the tab order', () => {
    renderTour();
    goToAiStep();
    const group = screen.getByRole('radiogroup', { name: 'AI setup choice' });
    const cards = within(group).getAllByRole('radio');
    expect(cards.map((card) => card.querySelector('h3')?.textContent)).toEqual([
      'Quillmark Pro',
      'Your own API key',
      'Local AI',
      'Not now',
    ]);
    expect(cards.map((card) => card.tabIndex)).toEqual([-1, -1, -1, 0]);
  });

  it('leaves Quillmark Pro out where it cannot be used, and a stored Pro preselects Not now', () => {
    const { props } = renderTour({ aiProvider: 'pro', proAvailable: false });
    goToAiStep();
    const group = screen.getByRole('radiogroup', { name: 'AI setup choice' });
    const cards = within(group).getAllByRole('radio');
    expect(cards.map((card) => card.querySelector('h3')?.textContent)).toEqual([
      'Your own API key',
      'Local AI',
      'Not now',
    ]);
    expect(checkedCard()?.querySelector('h3')?.textContent).toBe('Not now');
    fireEvent.keyDown(screen.getByRole('radio', { name: 'Not now' }), { key: 'ArrowRight' });
    expect(checkedCard()?.querySelector('h3')?.textContent).toBe('Your own API key');
    fireEvent.click(screen.getByRole('radio', { name: 'Not now' }));
    fireEvent.click(button('Start'));
    expect(props.onChooseProvider).toHaveBeenCalledWith('none');
    expect(props.onOpenPro).not.toHaveBeenCalled();
  });

  it('drops a Pro pick when the page learns afterwards that Pro cannot be used', () => {
    const { props, rerender } = renderTour();
    goToAiStep();
    fireEvent.click(screen.getByRole('radio', { name: 'Quillmark Pro' }));
    rerender(<WelcomeTour {...props} proAvailable={false} />);
    expect(screen.queryByRole('radio', { name: 'Quillmark Pro' })).toBeNull();
    expect(checkedCard()?.querySelector('h3')?.textContent).toBe('Not now');
    fireEvent.click(button('Start'));
    expect(props.onOpenPro).not.toHaveBeenCalled();
    expect(props.onUseApp).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['ArrowRight', 'Not now', 'Quillmark Pro'],
    ['ArrowDown', 'Not now', 'Quillmark Pro'],
    ['ArrowLeft', 'Not now', 'Local AI'],
    ['ArrowUp', 'Not now', 'Local AI'],
    ['Home', 'Not now', 'Quillmark Pro'],
    ['End', 'Quillmark Pro', 'Not now'],
  ])('%s from %s selects and focuses %s', (key, from, to) => {
    renderTour({ aiProvider: from === 'Quillmark Pro' ? 'pro' : 'none' });
    goToAiStep();
    fireEvent.keyDown(screen.getByRole('radio', { name: from }), { key });
    const card = screen.getByRole('radio', { name: to });
    expect(card.getAttribute('aria-checked')).toBe('true');
    expect(document.activeElement).toBe(card);
  });

  it.each<[AiTypeId, string, string, AiTypeId | null, keyof WelcomeTourProps]>([
    ['none', 'Not now', 'Start', null, 'onUseApp'],
    ['none', 'Your own API key', 'Add API key', 'gemini', 'onOpenSettings'],
    ['openai', 'Your own API key', 'Add API key', null, 'onOpenSettings'],
    ['anthropic', 'Local AI', 'Set Up Local AI', 'local', 'onOpenSettings'],
    ['none', 'Quillmark Pro', 'Set Up Pro', 'pro', 'onOpenPro'],
    ['groq', 'Not now', 'Start', 'none', 'onUseApp'],
  ])(
    'with %s, choosing %s finishes through %s',
    (aiProvider, card, finishLabel, stored, ending) => {
      const { props } = renderTour({ aiProvider });
      goToAiStep();
      fireEvent.click(screen.getByRole('radio', { name: card }));
      fireEvent.click(button(finishLabel));
      if (stored === null) expect(props.onChooseProvider).not.toHaveBeenCalled();
      else expect(props.onChooseProvider).toHaveBeenCalledWith(stored);
      expect(props[ending]).toHaveBeenCalledTimes(1);
      const endings = ['onUseApp', 'onOpenSettings', 'onOpenPro'] as const;
      for (const other of endings.filter((name) => name !== ending)) {
        expect(props[other]).not.toHaveBeenCalled();
      }
    },
  );
});
