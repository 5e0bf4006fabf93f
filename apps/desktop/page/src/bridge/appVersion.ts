import pagePackage from '../../package.json';

// Fixed when the page is built, from the page package's version.
export const appVersion: string =
  typeof (pagePackage as { version?: unknown }).version === 'string'
    ? (pagePackage as { version: string }).version
    : '';
