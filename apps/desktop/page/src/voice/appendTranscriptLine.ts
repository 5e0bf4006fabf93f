/** The capture with one more dictated line: the transcript's blanks collapsed, one line break between. */
export function appendTranscriptLine(previous: string, transcript: string): string {
  const before = previous.trimEnd();
  const line = transcript.replace(/\s+/gu, ' ').trim();
  if (line === '') return before;
  return before === '' ? line : `${before}\n${line}`;
}
