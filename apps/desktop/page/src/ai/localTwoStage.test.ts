import { describe, expect, it, vi } from 'vitest';
import { longDate } from './calendar';
import { runLocalTwoStage, type LocalStageRunner } from './localTwoStage';
import { mergeClassifications } from './mergeClassifications';
import { pickSegments } from './pickSegments';

const NOW = new Date(2026, 11, 16, 10, 0, 0);
const SETTINGS = {
  localModel: 'gemma',
  localBaseUrl: 'http://127.0.0.1:1234/v1',
  localRuntimeMode: 'manual',
};

// A fake of the command: answers each stage from the table, recording every call.
function fakeStages(split: unknown, judge: unknown) {
  return vi.fn<LocalStageRunner>(async (stage) => (stage === 'split' ? split : judge));
}

const judgeAnswer = (judgements: unknown[], extra = {}) => ({
  provider: 'local',
  label: 'Local AI (LM Studio)',
  model: 'gemma',
  tasks: [],
  judgements,
  ...extra,
});

describe('runLocalTwoStage', () => {
  it('sentence lines skip the split stage and go to the judge numbered', async () => {
    const runStage = fakeStages(
      null,
      judgeAnswer([
        { id: 1, important: true, urgent: false },
        { id: 2, important: true, urgent: true },
      ]),
    );
    const result = await runLocalTwoStage('Pay rent.\r\nCall mom.', SETTINGS, {
      now: NOW,
      runStage,
    });
    expect(runStage).toHaveBeenCalledTimes(1);
    expect(runStage).toHaveBeenCalledWith('judge', '1. Pay rent.\n2. Call mom.', {
      ...SETTINGS,
      today: 'Wednesday, 16 December 2026',
      urgentThrough: 'Saturday, 19 December 2026',
    });
    expect(result).toEqual({
      provider: 'local',
      label: 'Local AI (LM Studio)',
      model: 'gemma',
      items: [
        {
          sourceId: 1,
          sourceText: 'Pay rent.',
          title: 'Pay rent',
          quadrant: 2,
          confidence: 0.8,
          reason: 'Important; not urgent.',
        },
        {
          sourceId: 2,
          sourceText: 'Call mom.',
          title: 'Call mom',
          quadrant: 1,
          confidence: 0.8,
          reason: 'Important; urgent.',
        },
      ],
      segments: ['Pay rent.', 'Call mom.'],
      guardrails: false,
    });
  });

  it('a date in the window makes a task urgent and is shown to the judge', async () => {
    const split = {
      label: 'Split label',
      model: 'split-model',
      tasks: [
        { sourceText: 'water plants tomorrow', title: 'Water plants' },
        { sourceText: 'renew passport next month', title: 'Renew passport' },
        { sourceText: '   ', title: 'dropped' },
      ],
    };
    const runStage = fakeStages(split, {
      judgements: [
        { id: 1, important: false, urgent: false },
        { id: 2, important: false, urgent: false },
      ],
    });
    const capture = 'water plants tomorrow, renew passport next month';
    const result = await runLocalTwoStage(capture, SETTINGS, { now: NOW, runStage });
    expect(runStage.mock.calls[1][1]).toBe(
      `1. water plants tomorrow (date: ${longDate('2026-12-17')})\n2. renew passport next month (date: ${longDate('2027-01-01')})`,
    );
    expect(result.items.map((i) => [i.quadrant, i.reason])).toEqual([
      [3, 'Not important; due in the next 3 days.'],
      [4, 'Not important; not urgent.'],
    ]);
    expect([result.label, result.model]).toEqual(['Split label', 'split-model']);
  });

  it('judge ids given as text count; bad flags and repeats are ignored, leaving that task unsorted', async () => {
    const runStage = fakeStages(
      null,
      judgeAnswer([
        { id: 1, important: true, urgent: false },
        { id: '2', important: true, urgent: 'yes' },
        { id: 1, important: false, urgent: true },
        { id: 1.5, important: true, urgent: true },
      ]),
    );
    const capture = 'Pay rent.\nCall mom.';
    const result = await runLocalTwoStage(capture, SETTINGS, { now: NOW, runStage });
    expect(result.items.map((i) => [i.sourceId, i.quadrant])).toEqual([[1, 2]]);
    const merge = mergeClassifications(pickSegments([], result, capture), result.items, {
      capture,
      guardrails: result.guardrails,
      referenceDate: NOW,
    });
    expect(merge.items.map((d) => d.quadrant)).toEqual([2, null]);
    expect(merge.unsortedCount).toBe(1);

    const textId = fakeStages(null, judgeAnswer([{ id: '2', important: false, urgent: true }]));
    const second = await runLocalTwoStage(capture, SETTINGS, { now: NOW, runStage: textId });
    expect(second.items.map((i) => [i.sourceId, i.quadrant])).toEqual([[2, 3]]);
  });

  it("a split that invents text is replaced by the page's own segments", async () => {
    const runStage = fakeStages(
      {
        tasks: [
          { sourceText: 'Buy a sailing boat', title: 'Boat' },
          { sourceText: 'call mom', title: 'Call mom' },
        ],
      },
      { judgements: [{ id: 1, important: true, urgent: true }] },
    );
    const result = await runLocalTwoStage('call mom and pay the rent', SETTINGS, {
      now: NOW,
      runStage,
    });
    expect(result.segments).toEqual(['call mom', 'pay the rent']);
    expect(result.items[0]).toMatchObject({ title: 'call mom', quadrant: 1 });
    expect(result.label).toBe('Local AI');
  });

  it('an empty split ends without calling the judge', async () => {
    const runStage = fakeStages({ tasks: [], model: 'gemma' }, null);
    const result = await runLocalTwoStage('something', SETTINGS, { now: NOW, runStage });
    expect(runStage).toHaveBeenCalledTimes(1);
    expect(result).toEqual({
      provider: 'local',
      label: 'Local AI',
      model: 'gemma',
      items: [],
      segments: [],
      guardrails: false,
    });
  });

  it('a failing stage rejects', async () => {
    const runStage = vi.fn<LocalStageRunner>(async () => {
      throw 'Local AI server is not reachable.';
    });
    await expect(runLocalTwoStage('one thing', SETTINGS, { now: NOW, runStage })).rejects.toBe(
      'Local AI server is not reachable.',
    );
  });

  it('guardrails never touch Local AI results', async () => {
    const runStage = fakeStages(
      null,
      judgeAnswer([
        { id: 1, important: false, urgent: true },
        { id: 2, important: false, urgent: false },
      ]),
    );
    const capture = 'Book a dentist checkup.\nCall mom.';
    const result = await runLocalTwoStage(capture, SETTINGS, { now: NOW, runStage });
    const merge = mergeClassifications(pickSegments([], result, capture), result.items, {
      capture,
      guardrails: result.guardrails,
      referenceDate: NOW,
    });
    expect(merge.items.map((d) => [d.quadrant, d.reason])).toEqual([
      [3, 'Not important; urgent.'],
      [4, 'Not important; not urgent.'],
    ]);
  });

  it('longDate writes the British long form and refuses other texts', () => {
    expect(longDate('2026-12-14')).toBe('Monday, 14 December 2026');
    expect(longDate('2028-02-29')).toBe('Tuesday, 29 February 2028');
    expect(longDate('2027-02-29')).toBe('');
    expect(longDate('tomorrow')).toBe('');
  });
});
