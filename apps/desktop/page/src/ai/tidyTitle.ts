// A readable title from the raw words of an unsorted segment.
import { UNTITLED_TASK } from '@quillmark/core';
import { cleanTaskLine } from './lineCleaning';

const W = '(?![\\p{L}\\p{N}_])';
const TAILS = [
  new RegExp(`(?:\\s+,?|,)\\s*but${W}.*$`, 'iu'),
  new RegExp(`\\s+or i might${W}.*$`, 'iu'),
  new RegExp(`\\s+because${W}.*$`, 'iu'),
  new RegExp(`\\s+so${W}.*$`, 'iu'),
];
const LEADS = new RegExp(
  '^(?:i really need to|i really have to|i should probably|i should|i need to|i have to|' +
    `i want to|someone needs to|the team needs someone to)${W}\\s*`,
  'iu',
);
const KEEP_DOING = new RegExp(
  `^i keep\\s+(?:wasting time\\s+)?(checking|scrolling)(\\s+through)?\\s+([^,.]+?)(?=\\s+(?:whenever|when)${W}|$)`,
  'iu',
);
const LATER_TAILS = [
  new RegExp(`\\s+at some point${W}.*$`, 'iu'),
  new RegExp(`\\s+someday${W}.*$`, 'iu'),
];

const collapse = (text: string): string => text.replace(/\s+/gu, ' ');

/** Cleans a segment into a title: hedges, reasons and "I need to" go; habits become "Stop ...". */
export function tidyTitle(text: string): string {
  let title = collapse(cleanTaskLine(text));
  for (const tail of TAILS) title = title.replace(tail, '');
  title = title.replace(LEADS, '');
  const habit = KEEP_DOING.exec(title);
  if (habit) title = `Stop ${habit[1]}${habit[2] ? ' through' : ''} ${habit[3]}`;
  for (const tail of LATER_TAILS) title = title.replace(tail, '');
  title = collapse(title).trim();
  if (title === '') return UNTITLED_TASK;
  return title[0].toUpperCase() + title.slice(1);
}
