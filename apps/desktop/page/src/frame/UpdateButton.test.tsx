import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TitleBar } from './TitleBar';
import { UpdateButton } from './UpdateButton';

const update = { version: '1.2.0' };

describe('UpdateButton', () => {
  afterEach(cleanup);

  it.each([
    [
      'ready',
      false,
      false,
      '',
      'Restart to update',
      'Quillmark AI 1.2.0 is ready. Click to restart and update.',
    ],
    [
      'installing',
      true,
      false,
      '',
      'Updating...',
      'Quillmark AI 1.2.0 is ready. Click to restart and update.',
    ],
    [
      'another install at work',
      false,
      true,
      '',
      'Updating...',
      'An update is already being installed.',
    ],
    [
      'failed',
      false,
      false,
      'The update could not be installed: x',
      'Update failed, retry',
      'The update could not be installed: x',
    ],
  ])(
    '%s: label, tooltip, problem mark and disabled state',
    (_name, installing, underWay, problem, label, title) => {
      const install = vi.fn(async () => {});
      render(
        <UpdateButton
          update={update}
          installing={installing}
          underWay={underWay}
          problem={problem}
          install={install}
        />,
      );
      const button = screen.getByRole('button', { name: label });
      expect(button.id).toBe('updateBtn');
      expect(button.title).toBe(title);
      expect(button.classList.contains('has-problem')).toBe(problem !== '');
      expect((button as HTMLButtonElement).disabled).toBe(installing);
      expect(button.querySelector('.update-dot')).not.toBeNull();
      fireEvent.click(button);
      expect(install).toHaveBeenCalledTimes(installing ? 0 : 1);
    },
  );

  it('is not there while no update is known', () => {
    render(
      <UpdateButton
        update={null}
        installing={false}
        underWay={false}
        problem=""
        install={async () => {}}
      />,
    );
    expect(document.getElementById('updateBtn')).toBeNull();
  });

  it('sits first among the title bar actions once an update is known', () => {
    const values = {
      update,
      installing: false,
      underWay: false,
      problem: '',
      install: async () => {},
    };
    render(<TitleBar onOpenSettings={() => {}} onError={() => {}} update={values} />);
    const actions = document.querySelector('.title-actions')!;
    expect(actions.firstElementChild?.id).toBe('updateBtn');
    cleanup();
    render(<TitleBar onOpenSettings={() => {}} onError={() => {}} />);
    expect(document.getElementById('updateBtn')).toBeNull();
  });
});
