// The AI type ids of the page's provider table, "none" first.
export const aiTypeIds = ['none', 'gemini', 'openai', 'anthropic', 'groq', 'local', 'pro'] as const;

export type AiTypeId = (typeof aiTypeIds)[number];

export function isAiTypeId(value: unknown): value is AiTypeId {
  return typeof value === 'string' && (aiTypeIds as readonly string[]).includes(value);
}
