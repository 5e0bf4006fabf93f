import { describe, expect, it } from 'vitest';
import { guardrailRules } from './guardrailRules';
import { applyGuardrails } from './guardrails';

const NOW = new Date(2026, 11, 16, 10, 0, 0);
const item = (title: string, quadrant: number, extra: Record<string, unknown> = {}) => ({
  title,
  quadrant,
  confidence: 0.6,
  reason: 'Model says so.',
  ...extra,
});
const guard = (title: string, quadrant: number, due = '', extra = {}) =>
  applyGuardrails(item(title, quadrant, extra), title, due ? { due } : {}, NOW);

describe('applyGuardrails', () => {
  it.each([
    ['Book a dentist checkup', 1, 2],
    ['Book a dentist appointment, tooth pain', 1, 1],
    ['Pay the electricity bill', 4, 1],
    ['Call mom', 3, 1],
    ['Call mom', 4, 2],
    ['Send the invoice reminder', 3, 1],
    ['Stop scrolling Instagram at night', 1, 4],
    ['Delete old screenshots someday', 2, 4],
    ['Sort old screenshots for the bank someday', 1, 2],
    ['Draft the product roadmap', 1, 2],
    ['Draft the product roadmap before the sprint starts', 1, 1],
    ['Reply to the courier about the package pickup', 1, 3],
    ['Reply to the courier about the tax form', 3, 1],
    ['Finish the client proposal before the meeting', 2, 1],
    ['Water the plants', 3, 3],
  ])('%s sorted as Q%i ends in Q%i', (title, from, to) => {
    expect(guard(title, from).quadrant).toBe(to);
  });

  it('a pattern rule raises the confidence and appends its reason', () => {
    const result = guard('Book a dentist checkup', 1);
    expect(result.confidence).toBe(0.86);
    expect(result.reason).toBe(
      'Model says so. Guardrail: routine checkup booking without immediate symptoms or deadline is Q2.',
    );
    expect(guard('Pay the electricity bill', 4, '', { confidence: 0.95 }).confidence).toBe(0.95);
    expect(guard('Pay the electricity bill', 4, '', { confidence: 'high' }).confidence).toBe(0.9);
  });

  it('a rule that agrees with the model changes nothing', () => {
    const original = item('Pay the electricity bill', 1);
    expect(applyGuardrails(original, original.title, {}, NOW)).toEqual(original);
  });

  it('life duties keep the confidence and name the rule', () => {
    const result = guard('Call mom', 3, '', { reason: '' });
    expect(result).toMatchObject({ quadrant: 1, confidence: 0.6 });
    expect(result.reason).toBe(
      'AI classification. Guardrail: health, money, and family duties are important even when the action looks like a chore.',
    );
  });

  it.each([
    ['2026-12-19', 1, ''],
    [
      '2026-12-20',
      2,
      'Model says so. Guardrail: due 2026-12-20 is beyond the 3-day urgent window, so this is important but not urgent.',
    ],
    ['2027-01-02', 2, undefined],
    ['2026-12-01', 1, ''],
  ])('the urgent window: due %s ends in Q%i', (due, quadrant, reason) => {
    const result = guard('Water the plants', 1, due);
    expect(result.quadrant).toBe(quadrant);
    if (reason === '') expect(result.reason).toBe('Model says so.');
    else if (reason) expect(result.reason).toBe(reason);
  });

  it('the urgent window runs after the other rules', () => {
    expect(guard('Pay the electricity bill', 4, '2026-12-25').quadrant).toBe(2);
  });

  it('the rule tests match whole words only', () => {
    expect(guardrailRules.urgentObligation('pay the billing tomorrow')).toBe(false);
    expect(guardrailRules.urgentObligation('pay the bill tomorrow')).toBe(true);
    expect(guardrailRules.distraction('later, stop checking mail')).toBe(true);
    expect(guardrailRules.distraction('checking then stop')).toBe(false);
  });
});
