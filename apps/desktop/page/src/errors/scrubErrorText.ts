// Removes folder paths and task-file names from error texts before they are stored,
// logged or copied.

const nameChar = String.raw`[^\\/:*?"<>|\r\n]`;
const folders = String.raw`(?:${nameChar}+[\\/])*`;
// The last name: no period, comma or parenthesis at its end.
const lastName = String.raw`(?:[^\\/:*?"<>|\r\n.,()]|\.(?=[^\s.,)]))*`;

const windowsPath = new RegExp(
  String.raw`(?:(?<![A-Za-z])[A-Za-z]:|\\\\[^/\\\s]+)[\\/]` + folders + lastName,
  'g',
);

const fileUrl = /\bfile:\/\/[^\s"'<>|]*?(?=[.,)]*(?:[\s"'<>|]|$))/gi;

// Linux paths: quotes end a name, and a last name with blanks must end in an extension,
// so the rest of a sentence is not taken for a file name.
const unixName = String.raw`[^/\\:*?"<>|\r\n'‘’“”]`;
const unixFolders = String.raw`(?:${unixName}+/)*`;
const unixLastName =
  String.raw`(?:${unixName}*?\.[A-Za-z0-9]{1,10}\b|` +
  String.raw`(?:[^/\\:*?"<>|\r\n'‘’“”\s.,()]|\.(?=[^\s.,)'‘’“”]))*)`;

// "~/x" or "~user/x", not inside a word or another path.
const homePath = new RegExp(
  String.raw`(?<![\w~/.\\-])~[A-Za-z0-9._-]*/` + unixFolders + unixLastName,
  'g',
);

// "/x/y", not after a word, another slash, a colon (URLs) or a period (relative paths).
const posixPath = new RegExp(
  String.raw`(?<![\w/\\:.~<>-])/(?=[^\s/\\])` + unixFolders + unixLastName,
  'g',
);

const taskFile = /\b(?:Tasks|Archive)\/[^\s:"'<>|]+\.md\b/gi;

export function scrubErrorText(value: unknown): string {
  const text = value === null || value === undefined ? '' : String(value);
  return text
    .replace(fileUrl, '<path>')
    .replace(windowsPath, '<path>')
    .replace(homePath, '<path>')
    .replace(posixPath, '<path>')
    .replace(taskFile, '<task file>');
}
