import { describe, expect, it } from 'vitest';
import { extractDue } from './extractDue';

// Wednesday 2026-12-16, 10:00 local time, in whichever zone the suite runs.
const NOW = new Date(2026, 11, 16, 10, 0, 0);
const zone = process.env.TZ ?? '';

const due = (text: string, now = NOW) => extractDue(text, now);

describe('extractDue on the worked examples', () => {
  it.each([
    ['Call mom tomorrow at 3', '2026-12-17', '15:00'],
    ['Dentist next Wednesday', '2026-12-23', undefined],
    ['Dentist Wednesday', '2026-12-16', undefined],
    ['next Friday', '2026-12-18', undefined],
    ['Friday', '2026-12-18', undefined],
    ["Prepare for Friday's meeting, due Thursday", '2026-12-17', undefined],
    ['Pay rent Friday, no wait, Thursday', '2026-12-17', undefined],
    ['Pay rent Friday or Thursday', '2026-12-17', undefined],
    ['Book flights in January', '2027-01-01', undefined],
    ['Book flights in December', '2026-12-01', undefined],
    ['The 10th', '2027-01-10', undefined],
    ['the 16th', '2026-12-16', undefined],
    ['Call back in 20 minutes', '2026-12-16', '10:20'],
    ['in a minute', '2026-12-16', '10:05'],
    ['In 2 weeks renew passport', '2026-12-30', undefined],
    ['Send it at 8', '2026-12-16', '08:00'],
    ['Call at 8 in the evening', '2026-12-16', '20:00'],
    ['at 9:30', '2026-12-16', '09:30'],
    ['at 3:30', '2026-12-16', '15:30'],
    ['at 14:30', '2026-12-16', '14:30'],
    ['at 09:30', '2026-12-16', '09:30'],
    ['Water plants this weekend', '2026-12-20', undefined],
    ['next weekend', '2026-12-27', undefined],
    ['April 31', '2027-04-01', undefined],
  ])('%s', (text, day, time) => {
    const fields = due(text);
    expect(fields.due).toBe(day);
    expect(fields.dueTime).toBe(time);
    expect(fields.reminderEnabled).toBeUndefined();
  });

  it.each(['since January', 'next week', 'Water the plants', 'Prepare for last Friday', ''])(
    '%s gives no date',
    (text) => {
      expect(due(text)).toEqual({});
    },
  );

  it('a reminder word sets the reminder at the local instant of the date and time', () => {
    const fields = due('Submit report by Friday 5pm, remind me');
    expect(fields).toEqual({
      due: '2026-12-18',
      dueTime: '17:00',
      reminderEnabled: true,
      reminderAt: new Date(2026, 11, 18, 17, 0).toISOString(),
    });
  });

  it('no reminder without a time', () => {
    expect(due('Remind me to pay rent Friday')).toEqual({ due: '2026-12-18' });
  });
});

describe('extractDue mention rows', () => {
  it.each([
    ['Renew by 2027-02-03', '2027-02-03'],
    ['Dec 20', '2026-12-20'],
    ['dec. 3rd', '2027-12-03'],
    ['January 5th, 2028', '2028-01-05'],
    ['5 March', '2027-03-05'],
    ['21st dec 2026', '2026-12-21'],
    ['February 29', '2027-02-01'],
    ['Feb 29', undefined],
    ['29 Feb 2028', '2028-02-29'],
    ['by the end of the month', '2026-12-31'],
    ['day after tomorrow', '2026-12-18'],
    ['the day after tomorrow', '2026-12-18'],
    ['tommorow', '2026-12-17'],
    ['this Sunday', '2026-12-20'],
    ['Tuesday', '2026-12-22'],
    ['in a couple of days', '2026-12-18'],
    ['within the next 3 days', '2026-12-19'],
    ['in a week', '2026-12-23'],
    ['later today', '2026-12-16'],
    ['next month', '2027-01-01'],
    ['by may', '2027-05-01'],
    ['after work', '2026-12-16'],
    ['before lunch', '2026-12-16'],
  ])('%s gives %s', (text, day) => {
    expect(due(text).due).toBe(day);
  });

  it.each([
    ['Go to mondays club', undefined],
    ['I may go', undefined],
    ['last weekend', undefined],
    ['the 31st', '2026-12-31'],
  ])('%s gives %s', (text, day) => {
    expect(due(text).due).toBe(day);
  });

  it.each([
    ['Call tonight', '20:00'],
    ['this morning', '09:00'],
    ['this afternoon', '15:00'],
    ['Friday morning', '09:00'],
    ['tomorrow lunch', '12:00'],
    ['tomorrow after work', '18:00'],
    ['Pay it before midnight', '23:59'],
    ['tomorrow at noon', '12:00'],
    ['tomorrow 7.15pm', '19:15'],
    ['tomorrow 12am', '00:00'],
    ['tomorrow 12 pm', '12:00'],
    ['tomorrow at 12', '12:00'],
    ['tomorrow at 10:30 at night', '22:30'],
    ['tomorrow around 6', '18:00'],
    ['Friday 0:30', '00:30'],
    ['in half an hour', '10:30'],
    ['in 2 hours', '12:00'],
  ])('%s has the time %s', (text, time) => {
    expect(due(text).dueTime).toBe(time);
  });

  it('a time right after another date belongs to that date', () => {
    expect(due("Prepare for Friday's talk at 3, due Thursday")).toEqual({ due: '2026-12-17' });
  });

  it('an occasion alone still dates the task', () => {
    expect(due("Friday's meeting").due).toBe('2026-12-18');
  });

  it('reads folded text: accents and special letters', () => {
    expect(due('Übermorgen? No: tomorrow, Straße').due).toBe('2026-12-17');
  });
});

describe('extractDue at calendar edges', () => {
  it.each([
    [new Date(2027, 0, 31, 9), 'tomorrow', '2027-02-01'],
    [new Date(2028, 1, 10, 9), 'the 29th', '2028-02-29'],
    [new Date(2027, 1, 10, 9), 'the 29th', undefined],
    [new Date(2027, 1, 10, 9), 'the 5th', '2027-03-05'],
    [new Date(2028, 1, 3, 9), 'end of the month', '2028-02-29'],
    [new Date(2027, 11, 31, 9), 'tomorrow', '2028-01-01'],
    [new Date(2027, 11, 31, 9), 'in 3 days', '2028-01-03'],
    [new Date(2027, 2, 5, 9), 'Feb 29', '2028-02-29'],
    [new Date(2027, 0, 10, 9), 'February 29', '2027-02-01'],
    [new Date(2027, 2, 27, 9), 'tomorrow', '2027-03-28'],
    [new Date(2027, 2, 27, 9), 'Monday', '2027-03-29'],
    [new Date(2027, 9, 30, 9), 'this weekend', '2027-10-31'],
    [new Date(2027, 9, 31, 9), 'this weekend', '2027-10-31'],
    [new Date(2027, 9, 31, 9), 'next weekend', '2027-11-07'],
  ])('at %s, %s gives %s', (now, text, day) => {
    expect(due(text, now).due).toBe(day);
  });

  it('minutes crossing midnight give the next day', () => {
    expect(due('in 20 minutes', new Date(2026, 11, 31, 23, 50))).toEqual({
      due: '2027-01-01',
      dueTime: '00:10',
    });
  });

  it.runIf(zone === 'Europe/Berlin')('hours across the spring change follow the wall clock', () => {
    // 01:30 CET on 2027-03-28; two hours later the clock reads 04:30 CEST.
    expect(due('in 2 hours', new Date('2027-03-28T00:30:00Z'))).toEqual({
      due: '2027-03-28',
      dueTime: '04:30',
    });
  });

  it.runIf(zone === 'America/Sao_Paulo')('the local date decides today, not UTC', () => {
    // 22:30 on 2026-12-16 in São Paulo is already the 17th in UTC.
    expect(due('tomorrow', new Date('2026-12-17T01:30:00Z')).due).toBe('2026-12-17');
  });

  it('the reminder instant is the local wall time on a daylight-saving day', () => {
    const fields = due('tomorrow 9am remind me', new Date(2027, 2, 27, 9));
    expect(fields.reminderAt).toBe(new Date(2027, 2, 28, 9, 0).toISOString());
    const moment = new Date(fields.reminderAt!);
    expect([moment.getDate(), moment.getHours()]).toEqual([28, 9]);
  });
});
