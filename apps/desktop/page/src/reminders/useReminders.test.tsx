import { normalizeTask, type Task } from '@quillmark/core';
import { act, renderHook } from '@testing-library/react';
import { useCallback, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import { useReminders } from './useReminders';

const START = new Date('2025-03-10T10:00:00.000Z');

function reminderTask(id: string, fields: Record<string, unknown> = {}): Task {
  return normalizeTask(
    {
      id,
      title: `Task ${id}`,
      quadrant: 1,
      position: Number(id.replace(/\D/g, '')) || 0,
      reminderEnabled: true,
      reminderAt: '2025-03-10T09:00:00.000Z',
      ...fields,
    },
    () => START,
  );
}

interface Setup {
  native?: boolean | 'reject';
  visible?: boolean;
  failUpdateOf?: string;
}

/** The hook over a small in-memory task list whose updates are re-read like the store's. */
function renderLoop(initial: Task[], setup: Setup = {}) {
  const updates: { id: string; patch: Partial<Task> }[] = [];
  const invoke = installFakeBridge((cmd) => {
    if (cmd === 'app_show_notification') {
      if (setup.native === 'reject') throw 'Another notification is still being shown.';
      return setup.native ?? true;
    }
    if (cmd === 'app_window_visible') return setup.visible ?? true;
    return null;
  });
  const hook = renderHook(() => {
    const [tasks, setTasks] = useState(initial);
    const update = useCallback(async (task: Task, patch: Partial<Task>) => {
      if (task.id === setup.failUpdateOf) throw 'write failed';
      updates.push({ id: task.id, patch });
      setTasks((list) => list.map((t) => (t.id === task.id ? { ...t, ...patch } : t)));
    }, []);
    return { loop: useReminders(tasks, update), tasks };
  });
  const notifications = () =>
    invoke.mock.calls.filter(([cmd]) => cmd === 'app_show_notification').map(([, a]) => a.body);
  return { hook, updates, invoke, notifications };
}

async function flush(ms = 0) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(START);
});
afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

describe('reminder loop', () => {
  it('delivers three reminders one by one, then the rest as one summary that closes itself', async () => {
    const tasks = ['t1', 't2', 't3', 't4', 't5'].map((id) => reminderTask(id));
    const { hook, updates, notifications } = renderLoop(tasks);
    await flush();
    expect(notifications()).toEqual([
      'Task t1',
      'Task t2',
      'Task t3',
      '2 more reminders are due. Open Quillmark AI to see them.',
    ]);
    expect(hook.result.current.loop.reminderToast).toEqual({
      title: '2 more reminders are due. Open Quillmark AI to see them.',
      nativeShown: true,
      taskId: '',
    });
    expect(updates.map((u) => u.id)).toEqual(['t1', 't2', 't3', 't4', 't5']);
    expect(updates[0].patch).toEqual({ lastNotifiedAt: START.toISOString(), snoozedUntil: '' });

    await flush(6_499);
    expect(hook.result.current.loop.reminderToast).not.toBeNull();
    await flush(1);
    expect(hook.result.current.loop.reminderToast).toBeNull();

    // Re-read tasks carry lastNotifiedAt: nothing is delivered twice.
    await flush(120_000);
    expect(notifications()).toHaveLength(4);
  });

  it('uses the singular summary for exactly four due reminders', async () => {
    const { notifications } = renderLoop(['t1', 't2', 't3', 't4'].map((id) => reminderTask(id)));
    await flush();
    expect(notifications()[3]).toBe('1 more reminder is due. Open Quillmark AI to see it.');
  });

  it('keeps a task toast until the user acts on it', async () => {
    const { hook } = renderLoop([reminderTask('t1')]);
    await flush(600_000);
    expect(hook.result.current.loop.reminderToast).toEqual({
      title: 'Task t1',
      nativeShown: true,
      taskId: 't1',
    });
    act(() => hook.result.current.loop.dismissReminderToast());
    expect(hook.result.current.loop.reminderToast).toBeNull();
  });

  it.each([
    ['failing notification, window shown', 'reject' as const, true, 1],
    ['no notification, window hidden', false, false, 0],
    ['notification shown, window hidden', true, false, 1],
  ])('%s', async (_name, native, visible, marks) => {
    const { hook, updates, notifications } = renderLoop([reminderTask('t1')], { native, visible });
    await flush();
    expect(hook.result.current.loop.reminderToast?.nativeShown).toBe(native === true);
    expect(updates).toHaveLength(marks);
    await flush(60_000);
    // An unmarked reminder is tried again at the next check; a marked one is not.
    expect(notifications()).toHaveLength(marks === 1 ? 1 : 2);
  });

  it('gives up a check at a failed mark and tries the rest at the next one', async () => {
    const tasks = ['t1', 't2', 't3'].map((id) => reminderTask(id));
    const { updates, notifications } = renderLoop(tasks, { failUpdateOf: 't2' });
    await flush();
    expect(notifications()).toEqual(['Task t1', 'Task t2']);
    expect(updates.map((u) => u.id)).toEqual(['t1']);
    await flush(60_000);
    expect(notifications()).toEqual(['Task t1', 'Task t2', 'Task t2']);
  });

  it('skips a check while the previous one still waits', async () => {
    let release: (v: boolean) => void = () => undefined;
    const invoke = installFakeBridge((cmd) =>
      cmd === 'app_show_notification' ? new Promise((done) => (release = done)) : true,
    );
    renderHook(() => useReminders([reminderTask('t1')], async () => undefined));
    await flush(180_000);
    expect(invoke.mock.calls.filter(([c]) => c === 'app_show_notification')).toHaveLength(1);
    release(true);
    await flush();
  });

  it('stays idle without any open task that has a reminder', async () => {
    const { invoke } = renderLoop([
      reminderTask('t1', { reminderEnabled: false }),
      reminderTask('t2', { completed: true, status: 'completed' }),
      reminderTask('t3', { reminderAt: '' }),
    ]);
    await flush(300_000);
    expect(invoke).not.toHaveBeenCalled();
  });

  it('snoozes a task toast; the reminder falls due again when the snooze ends', async () => {
    const { hook, updates, notifications } = renderLoop([reminderTask('t1')]);
    await flush();
    act(() => hook.result.current.loop.snoozeReminderToast('10m'));
    expect(hook.result.current.loop.reminderToast).toBeNull();
    await flush();
    expect(updates[1]).toEqual({ id: 't1', patch: { snoozedUntil: '2025-03-10T10:10:00.000Z' } });
    // The mark of 10:00 stays; at 10:10 the snooze is due and marked again.
    expect(hook.result.current.tasks[0].lastNotifiedAt).toBe(START.toISOString());
    await flush(9 * 60_000);
    expect(notifications()).toHaveLength(1);
    await flush(60_000);
    expect(notifications()).toHaveLength(2);
    expect(updates[2].patch).toEqual({
      lastNotifiedAt: '2025-03-10T10:10:00.000Z',
      snoozedUntil: '',
    });
  });

  it('snoozing a summary toast only closes it', async () => {
    const tasks = ['t1', 't2', 't3', 't4'].map((id) => reminderTask(id));
    const { hook, updates } = renderLoop(tasks);
    await flush();
    act(() => hook.result.current.loop.snoozeReminderToast('1h'));
    await flush();
    expect(hook.result.current.loop.reminderToast).toBeNull();
    expect(updates).toHaveLength(4);
  });

  it('shows in-app reminders outside the desktop app without calling anything', async () => {
    removeFakeBridge();
    const marked: string[] = [];
    const { result } = renderHook(() =>
      useReminders([reminderTask('t1')], async (task) => void marked.push(task.id)),
    );
    await flush();
    expect(result.current.reminderToast?.nativeShown).toBe(false);
    expect(marked).toEqual(['t1']);
  });
});
