export const ignoredErrorPatterns: readonly RegExp[] = [/^ResizeObserver loop/];

const opaqueScriptErrors = new Set(['Script error', 'Script error.']);

export function isIgnoredErrorText(text: string): boolean {
  return ignoredErrorPatterns.some((pattern) => pattern.test(text));
}

// A cross-origin script failure carries no error object and no usable detail.
export function isOpaqueScriptError(error: unknown, message: unknown): boolean {
  return (error === null || error === undefined) && opaqueScriptErrors.has(String(message));
}
