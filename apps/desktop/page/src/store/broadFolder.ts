const BROAD_NAMES = new Set(['desktop', 'documents', 'downloads', 'onedrive', 'users', 'home']);

// Folders where creating the task layout would scatter app folders among the user's own files.
export function isBroadFolder(path: string): boolean {
  const trimmed = (path ?? '').trim().replace(/\\/g, '/');
  // The file-system root itself ("/", "//") normalises to nothing but is the broadest of all.
  if (trimmed !== '' && /^\/+$/.test(trimmed)) return true;
  const normalized = trimmed.replace(/\/+$/, '');
  if (normalized === '') return false;
  if (/^[A-Za-z]:\/?$/.test(normalized)) return true;
  const segments = normalized.split('/').filter((part) => part !== '');
  if (segments.length <= 2) return true;
  const last = segments[segments.length - 1].toLowerCase();
  if (BROAD_NAMES.has(last)) return true;
  const usersAt = segments.findIndex((part) => part.toLowerCase() === 'users');
  return usersAt >= 0 && usersAt === segments.length - 2;
}
