import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../dialogs/testing';
import { appSettingsDefaults } from '../settings/appSettings';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import type { AiDraftItem } from './aiDraft';
import type { ProviderKeyState } from './aiProviders';
import { useCaptureSorting, type CaptureSortingInput } from './useCaptureSorting';

afterEach(removeFakeBridge);

const keyState = (saved: string[] = ['gemini']): ProviderKeyState => ({
  supported: true,
  message: '',
  providers: ['gemini', 'openai', 'anthropic', 'groq'].map((id) => ({
    id,
    label: id,
    hasKey: saved.includes(id),
    masked: '',
  })),
});

const answer = (items: unknown[]) => ({ provider: 'gemini', label: 'Gemini', model: 'g1', items });
const twoItems = answer([
  { title: 'Pay rent tomorrow', quadrant: 1, sourceId: 1 },
  { title: 'Call mom', quadrant: 2, sourceId: 2 },
]);

function setup(overrides: Partial<CaptureSortingInput> = {}, settings = {}) {
  const onAddClassifications = vi.fn(async (_items: AiDraftItem[]) => undefined);
  const onOpenReview = vi.fn();
  const props: CaptureSortingInput = {
    appSettings: { ...appSettingsDefaults, aiProvider: 'gemini', ...settings },
    aiKeyState: keyState(),
    proSummary: null,
    onAddClassifications,
    onOpenReview,
    beginLocalRuntimeRequest: vi.fn(),
    finishLocalRuntimeRequest: vi.fn(),
    ...overrides,
  };
  const hook = renderHook((input: CaptureSortingInput) => useCaptureSorting(input), {
    initialProps: props,
  });
  act(() => hook.result.current.setAiText('Pay rent tomorrow\nCall mom'));
  return { ...hook, props, onAddClassifications, onOpenReview };
}

describe('useCaptureSorting', () => {
  it('starts one run for two quick sorts and opens the review with the drafts', async () => {
    const reply = deferred<unknown>();
    const invoke = installFakeBridge(() => reply.promise);
    const { result, onOpenReview } = setup();
    let first!: Promise<boolean>;
    let second!: Promise<boolean>;
    act(() => {
      first = result.current.classifyAiCapture();
      second = result.current.classifyAiCapture();
    });
    expect(await second).toBe(false);
    expect(result.current.aiBusy).toBe(true);
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke.mock.calls[0][0]).toBe('ai_classify_tasks');
    expect(invoke.mock.calls[0][1]).toMatchObject({
      provider: 'gemini',
      text: 'Pay rent tomorrow\nCall mom',
      segmentation: 'atomize',
      locale: '',
      timeZone: '',
    });
    await act(async () => reply.resolve(twoItems));
    expect(await first).toBe(true);
    expect(result.current.aiBusy).toBe(false);
    const { items, status } = onOpenReview.mock.calls[0][0];
    expect(items.map((item: AiDraftItem) => [item.title, item.quadrant])).toEqual([
      ['Pay rent tomorrow', 1],
      ['Call mom', 2],
    ]);
    expect(status).toMatch(/^AI coaching: drafted 2 tasks with Gemini\./);
    expect(result.current.aiStatus).toBe('Review 2 AI draft tasks before adding.');
    expect(result.current.aiText).toBe('Pay rent tomorrow\nCall mom');
  });

  it('drops a cancelled answer and keeps the newer run busy until its own end', async () => {
    const replies = [deferred<unknown>(), deferred<unknown>()];
    let call = 0;
    installFakeBridge(() => replies[call++].promise);
    const { result, onOpenReview } = setup();
    let first!: Promise<boolean>;
    act(() => {
      first = result.current.classifyAiCapture();
    });
    act(() => result.current.cancelAiCapture());
    expect(result.current.aiBusy).toBe(false);
    expect(result.current.aiStatus).toBe('Classification cancelled.');
    let second!: Promise<boolean>;
    act(() => {
      second = result.current.classifyAiCapture();
    });
    await act(async () => replies[0].resolve(twoItems));
    expect(await first).toBe(false);
    expect(onOpenReview).not.toHaveBeenCalled();
    expect(result.current.aiBusy).toBe(true);
    await act(async () => replies[1].resolve(twoItems));
    expect(await second).toBe(true);
    expect(onOpenReview).toHaveBeenCalledTimes(1);
    expect(result.current.aiBusy).toBe(false);
  });

  it('forces the review when a segment is not sorted, even with review off', async () => {
    installFakeBridge(() => answer([{ title: 'Pay rent tomorrow', quadrant: 1, sourceId: 1 }]));
    const { result, onOpenReview, onAddClassifications } = setup({}, { reviewAiBeforeAdd: false });
    await act(async () => {
      expect(await result.current.classifyAiCapture()).toBe(true);
    });
    expect(onAddClassifications).not.toHaveBeenCalled();
    const { status } = onOpenReview.mock.calls[0][0];
    expect(status).toContain('1 task not sorted by the AI');
    expect(result.current.aiStatus).toBe(status);
  });

  it.each([
    ['unchanged', null],
    ['edited meanwhile', 'Pay rent tomorrow\nCall mom\nWater plants'],
  ])('adds without review and clears the capture only when %s', async (_name, edit) => {
    const adding = deferred();
    installFakeBridge(() => twoItems);
    const onAdd = vi.fn((_items: AiDraftItem[]) => adding.promise);
    const { result, onOpenReview } = setup(
      { onAddClassifications: onAdd },
      { reviewAiBeforeAdd: false, showAiFeedback: true },
    );
    let run!: Promise<boolean>;
    await act(async () => {
      run = result.current.classifyAiCapture();
    });
    if (edit !== null) act(() => result.current.setAiText(edit));
    await act(async () => adding.resolve());
    expect(await run).toBe(true);
    expect(onOpenReview).not.toHaveBeenCalled();
    expect(onAdd.mock.calls[0][0].map((item) => item.title)).toEqual([
      'Pay rent tomorrow',
      'Call mom',
    ]);
    expect(result.current.aiText).toBe(edit ?? '');
    expect(result.current.aiStatus).toMatch(/^AI coaching: added 2 tasks with Gemini\./);
  });

  it('leaves the status empty after adding when coaching is off', async () => {
    installFakeBridge(() => twoItems);
    const { result } = setup({}, { reviewAiBeforeAdd: false, showAiFeedback: false });
    await act(async () => {
      await result.current.classifyAiCapture();
    });
    expect(result.current.aiStatus).toBe('');
  });

  it.each([
    [{ aiProvider: 'none' }, keyState(), /^Turn on AI in Settings to sort a list of tasks\./],
    [{ aiProvider: 'openai' }, keyState([]), /^Save an API key for OpenAI in Settings to sort/],
  ])('fails without a call for %j', async (settings, keys, message) => {
    const invoke = installFakeBridge(() => twoItems);
    const { result } = setup({ aiKeyState: keys }, settings);
    await act(async () => {
      expect(await result.current.classifyAiCapture()).toBe(false);
    });
    expect(result.current.aiStatus).toMatch(message);
    expect(invoke).not.toHaveBeenCalled();
  });

  it('clears the last failure when a new run starts', async () => {
    const replies = [deferred<unknown>(), deferred<unknown>()];
    let call = 0;
    installFakeBridge(() => replies[call++].promise);
    const { result } = setup();
    let run!: Promise<boolean>;
    act(() => {
      run = result.current.classifyAiCapture();
    });
    await act(async () => replies[0].reject('send Gemini classification request: no answer'));
    expect(await run).toBe(false);
    expect(result.current.aiStatus).toMatch(/^Cloud classification failed: send Gemini/);
    act(() => {
      run = result.current.classifyAiCapture();
    });
    expect(result.current.aiBusy).toBe(true);
    expect(result.current.aiStatus).toBe('');
    await act(async () => replies[1].resolve(twoItems));
    expect(await run).toBe(true);
  });

  it('asks for tasks first when the capture is blank', async () => {
    const invoke = installFakeBridge(() => twoItems);
    const { result } = setup();
    act(() => result.current.setAiText('  \n \n'));
    await act(async () => {
      expect(await result.current.classifyAiCapture()).toBe(false);
    });
    expect(result.current.aiStatus).toBe('Please enter some tasks first.');
    expect(invoke).not.toHaveBeenCalled();
  });

  it('retries a busy hosted gateway once after its delay', async () => {
    const classify = vi
      .fn()
      .mockRejectedValueOnce('PRO_HOST_BUSY')
      .mockRejectedValueOnce('PRO_HOST_BUSY');
    const { result } = setup(
      {
        classify,
        hostedErrorInfo: () => ({ message: 'The Pro server is busy.', retryAfterMs: 1500 }),
      },
      { aiProvider: 'pro' },
    );
    // The retry wait goes through the real timer; shorten it with a fake clock.
    vi.useFakeTimers();
    let run!: Promise<boolean>;
    act(() => {
      run = result.current.classifyAiCapture();
    });
    await act(async () => vi.advanceTimersByTimeAsync(1500));
    vi.useRealTimers();
    expect(await run).toBe(false);
    expect(classify).toHaveBeenCalledTimes(2);
    expect(classify.mock.calls[0][2]).toMatchObject({ segmentation: 'atomize' });
    expect(classify.mock.calls[0][2].locale).not.toBe('');
    expect(result.current.aiStatus).toBe('The Pro server is busy.');
  });

  it.each([
    ['PRO_HOST_BUSY:12', 12_000],
    ['PRO_HOST_BUSY:90', 30_000],
    ['PRO_HOST_BUSY:0', 5_000],
    ['PRO_HOST_UNAVAILABLE', 5_000],
  ])('after %s the hosted sort waits %i ms, then sends once more', async (code, waitMs) => {
    let calls = 0;
    const invoke = installFakeBridge(() => {
      calls += 1;
      if (calls === 1) throw code;
      return { ...twoItems, provider: 'pro', label: 'Quillmark Pro' };
    });
    vi.useFakeTimers();
    try {
      const { result, onOpenReview } = setup({}, { aiProvider: 'pro' });
      let run!: Promise<boolean>;
      act(() => {
        run = result.current.classifyAiCapture();
      });
      await act(async () => vi.advanceTimersByTimeAsync(waitMs - 1));
      expect(invoke).toHaveBeenCalledTimes(1);
      await act(async () => vi.advanceTimersByTimeAsync(1));
      expect(await run).toBe(true);
      expect(invoke).toHaveBeenCalledTimes(2);
      expect(invoke.mock.calls[1][1]).toMatchObject({ provider: 'pro', segmentation: 'atomize' });
      expect(onOpenReview).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it.each([
    ['PRO_NOT_SIGNED_IN', 'Sign in to Quillmark Pro in Settings to use hosted AI.', 1],
    ['PRO_RESPONSE_MISMATCH', 'Pro classification failed: PRO_RESPONSE_MISMATCH', 1],
    ['PRO_HOST_UNAVAILABLE', 'The AI host is waking up. Try again in a moment.', 2],
  ])('shows %s as its message after at most one retry', async (code, message, sends) => {
    const invoke = installFakeBridge(() => {
      throw code;
    });
    vi.useFakeTimers();
    try {
      const { result } = setup({}, { aiProvider: 'pro' });
      let run!: Promise<boolean>;
      act(() => {
        run = result.current.classifyAiCapture();
      });
      await act(async () => vi.advanceTimersByTimeAsync(60_000));
      expect(await run).toBe(false);
      expect(invoke).toHaveBeenCalledTimes(sends);
      expect(result.current.aiStatus).toBe(message);
    } finally {
      vi.useRealTimers();
    }
  });

  it('adds reviewed items, clears the capture and counts them', async () => {
    installFakeBridge(() => null);
    const { result, onAddClassifications } = setup();
    const items = [{ title: 'Pay rent' } as AiDraftItem];
    await act(async () => {
      expect(await result.current.confirmAiReview(items)).toEqual({ notAdded: [] });
    });
    expect(onAddClassifications).toHaveBeenCalledWith(items, { reviewed: true });
    expect(result.current.aiText).toBe('');
    expect(result.current.aiStatus).toBe('Added 1 reviewed AI task.');
    // The rest of a review whose first try added 3: the status counts all 4.
    await act(async () => void (await result.current.confirmAiReview(items, 3)));
    expect(result.current.aiStatus).toBe('Added 4 reviewed AI tasks.');
    act(() => result.current.discardAiReview());
    expect(result.current.aiStatus).toBe('AI draft discarded.');
  });

  it('keeps the capture and tells nothing while some reviewed drafts are not added', async () => {
    installFakeBridge(() => null);
    const items = [{ title: 'Pay rent' }, { title: 'Call mom' }] as AiDraftItem[];
    const onAdd = vi.fn(async (_items: AiDraftItem[]) => ({ notAdded: [items[1]] }));
    const { result } = setup({ onAddClassifications: onAdd });
    await act(async () => {
      expect(await result.current.confirmAiReview(items)).toEqual({ notAdded: [items[1]] });
    });
    expect(result.current.aiText).toBe('Pay rent tomorrow\nCall mom');
    expect(result.current.aiStatus).toBe('');
  });

  it('runs Local AI in two stages inside the idle bracket', async () => {
    const invoke = installFakeBridge((cmd, args) =>
      args.stage === 'judge'
        ? {
            judgements: [
              { id: 1, important: true, urgent: true },
              { id: 2, important: true, urgent: false },
            ],
          }
        : null,
    );
    const { result, props, onOpenReview } = setup({}, { aiProvider: 'local' });
    act(() => result.current.setAiText('Pay rent tomorrow.\nCall mom.'));
    await act(async () => {
      expect(await result.current.classifyAiCapture()).toBe(true);
    });
    expect(invoke.mock.calls.map(([cmd, args]) => [cmd, args.stage])).toEqual([
      ['ai_local_stage', 'judge'],
    ]);
    expect(props.beginLocalRuntimeRequest).toHaveBeenCalledTimes(1);
    expect(props.finishLocalRuntimeRequest).toHaveBeenCalledTimes(1);
    expect(onOpenReview.mock.calls[0][0].items.map((item: AiDraftItem) => item.quadrant)).toEqual([
      1, 2,
    ]);
  });

  it('changes nothing when an answer arrives after unmount', async () => {
    const reply = deferred<unknown>();
    installFakeBridge(() => reply.promise);
    const { result, unmount, onOpenReview } = setup();
    let run!: Promise<boolean>;
    act(() => {
      run = result.current.classifyAiCapture();
    });
    unmount();
    await act(async () => reply.resolve(twoItems));
    expect(await run).toBe(false);
    expect(onOpenReview).not.toHaveBeenCalled();
  });
});
