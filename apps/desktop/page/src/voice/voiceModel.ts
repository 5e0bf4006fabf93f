// The speech-model state as the page keeps it: the back end's record plus whether it has
// answered at all.
export interface VoiceModel {
  known: boolean;
  supported: boolean;
  installed: boolean;
  downloading: boolean;
  received: number;
  total: number;
}

export const unknownVoiceModel: VoiceModel = {
  known: false,
  supported: false,
  installed: false,
  downloading: false,
  received: 0,
  total: 0,
};

const count = (value: unknown) =>
  typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0;

/** A model command's answer as the page's state (known from now on). */
export function voiceModelFromAnswer(answer: unknown): VoiceModel {
  const record =
    answer !== null && typeof answer === 'object' ? (answer as Record<string, unknown>) : {};
  return {
    known: true,
    supported: record.supported === true,
    installed: record.installed === true,
    downloading: record.downloading === true,
    received: count(record.received),
    total: count(record.total),
  };
}

/** [received, total] of a progress event; anything else is [0, 0]. */
export function downloadProgress(payload: unknown): [number, number] {
  if (!Array.isArray(payload) || payload.length !== 2) return [0, 0];
  const [received, total] = payload;
  if (typeof received !== 'number' || typeof total !== 'number') return [0, 0];
  if (!Number.isFinite(received) || !Number.isFinite(total)) return [0, 0];
  return [received, total];
}

/** The whole percentage received, rounded down. */
export function downloadPercent(received: number, total: number): number {
  if (total <= 0) return 0;
  return Math.min(100, Math.max(0, Math.floor((received * 100) / total)));
}
