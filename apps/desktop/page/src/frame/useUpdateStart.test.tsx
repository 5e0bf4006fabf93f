import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { installEventBridge, removeEventBridge } from './testBridge';
import { UpdateStartNotice } from './UpdateStartNotice';
import { useUpdateStart } from './useUpdateStart';

function StartNotice() {
  return <UpdateStartNotice {...useUpdateStart()} />;
}

const undoneText = 'Quillmark AI 1.2.0 did not start, so the previous version was put back.';

describe('useUpdateStart', () => {
  afterEach(() => {
    cleanup();
    removeEventBridge();
  });

  it('confirms the start once and tells an undone update until dismissed', async () => {
    const bridge = installEventBridge(() => ({ undoneVersion: '1.2.0' }));
    const { rerender } = render(<StartNotice />);
    await act(async () => {});
    expect(bridge.invoke).toHaveBeenCalledWith('app_update_started', {});
    expect(screen.getByRole('status').textContent).toBe(undoneText);
    rerender(<StartNotice />);
    expect(bridge.invoke).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it.each([
    [
      'a previous version that could not be put back',
      { undoneVersion: '1.2.0', previousKept: '/opt/q/.quillmark-ai.previous', confirmProblem: '' },
      'Quillmark AI 1.2.0 did not start, and the previous version could not be put back. It is kept as /opt/q/.quillmark-ai.previous.',
    ],
    [
      'a confirmation that could not be written',
      {
        undoneVersion: '',
        previousKept: '',
        confirmProblem: 'write /opt/q/.quillmark-ai.confirmed: No space left on device',
      },
      'Quillmark AI could not record that this update started: write /opt/q/.quillmark-ai.confirmed: No space left on device',
    ],
  ])('tells %s until dismissed', async (_name, answer, shown) => {
    installEventBridge(() => answer);
    render(<StartNotice />);
    await act(async () => {});
    expect(screen.getByRole('status').textContent).toBe(shown);
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it.each([
    ['nothing undone', { undoneVersion: '', previousKept: '', confirmProblem: '' }],
    ['an answer without the field', {}],
    ['a failed call', new Error('unknown command')],
  ])('shows nothing after %s', async (_name, answer) => {
    const bridge = installEventBridge(() => {
      if (answer instanceof Error) throw answer;
      return answer;
    });
    render(<StartNotice />);
    await act(async () => {});
    expect(bridge.invoke).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('calls nothing outside the desktop app', async () => {
    render(<StartNotice />);
    await act(async () => {});
    expect(screen.queryByRole('status')).toBeNull();
  });
});
