export function errorListSignature(errors: readonly string[]): string {
  return errors.join('\n');
}
