// A backup date (YYYY-MM-DD) as a long date in the page locale, read at local noon.
export function backupDateLabel(date: string, locale: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date.trim());
  if (!match) return date;
  const day = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]), 12);
  if (Number.isNaN(day.getTime())) return date;
  const options: Intl.DateTimeFormatOptions = { day: 'numeric', month: 'long', year: 'numeric' };
  try {
    return day.toLocaleDateString(locale, options);
  } catch {
    return day.toLocaleDateString('en-US', options);
  }
}
