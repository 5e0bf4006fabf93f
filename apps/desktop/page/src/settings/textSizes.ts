export const textSizes = [
  { id: 'default', labelKey: 'settings.textSizeDefault', scale: 1 },
  { id: 'large', labelKey: 'settings.textSizeLarge', scale: 1.15 },
  { id: 'larger', labelKey: 'settings.textSizeLarger', scale: 1.3 },
  { id: 'largest', labelKey: 'settings.textSizeLargest', scale: 1.5 },
] as const;

export type TextSizeId = (typeof textSizes)[number]['id'];

export function isTextSizeId(value: unknown): value is TextSizeId {
  return textSizes.some((size) => size.id === value);
}

export function textScale(id: unknown): number {
  return textSizes.find((size) => size.id === id)?.scale ?? 1;
}
