import { afterEach, describe, expect, it } from 'vitest';
import { qmCallAvailable, startQmCallBridge, type QmCallBridge } from './qmCallBridge';

let bridge: QmCallBridge | undefined;
afterEach(async () => {
  await bridge?.close();
  bridge = undefined;
});

describe.skipIf(!qmCallAvailable())('qm-call bridge', () => {
  it('answers calls in order and rejects with the error text', async () => {
    bridge = startQmCallBridge();
    const [missing, bad] = await Promise.allSettled([
      bridge.invoke('no_such_command', {}),
      bridge.invoke('vault_ensure', {}),
    ]);
    expect(missing).toEqual({ status: 'rejected', reason: 'Command no_such_command not found' });
    expect(bad.status).toBe('rejected');
  });
});
