import { describe, expect, it, vi } from 'vitest';
import { formatSeconds, localSetupSteps, setupStepOfError, testAiSetup } from './localSetup';

describe('setupStepOfError', () => {
  it.each([
    ['LM Studio CLI (`lms`) was not found in PATH.', 'install'],
    ['run LM Studio CLI: exit 3', 'install'],
    ['The model x is NOT installed in LM Studio.', 'model'],
    ['Cannot reach Local AI at http://127.0.0.1:1234/v1.', 'server'],
    ['Another server is already running on port 1234.', 'server'],
    ['The Local AI server URL must be on this computer.', 'server'],
    ['Local AI timed out.', null],
  ])('%j names %j', (error, step) => {
    expect(setupStepOfError(error)).toBe(step);
  });
});

describe('localSetupSteps', () => {
  const settings = { localModel: ' ', localBaseUrl: 'http://127.0.0.1:9999/v1' };
  const statuses = (result: Parameters<typeof localSetupSteps>[1]) =>
    localSetupSteps(settings, result).map((step) => step.status);

  it.each([
    [{ ok: false, message: 'run LM Studio CLI: failed' }, ['failed', 'unknown', 'unknown']],
    [{ ok: false, message: 'Cannot reach Local AI' }, ['ok', 'failed', 'unknown']],
    [{ ok: false, message: 'x is not installed in LM Studio' }, ['ok', 'ok', 'failed']],
    [{ ok: false, message: 'timed out' }, ['unknown', 'unknown', 'unknown']],
    [{ ok: true, message: '' }, ['ok', 'ok', 'ok']],
    [null, ['unknown', 'unknown', 'unknown']],
  ])('%j gives %j', (result, expected) => {
    expect(statuses(result)).toEqual(expected);
  });

  it('fills the default model, the URL and the copy rows', () => {
    const [install, server, model] = localSetupSteps(settings, null);
    expect(install.copy).toEqual({
      label: 'Copy download link',
      value: 'https://lmstudio.ai/download',
    });
    expect(server.detail).toBe(
      'The local server has to be running at http://127.0.0.1:9999/v1. LM Studio starts it from its developer panel.',
    );
    expect(model.title).toBe('The model google/gemma-4-26b-a4b is downloaded');
    expect(model.copy?.value).toBe('lms get google/gemma-4-26b-a4b');
    expect(model.note).toContain('qwen/qwen3.5-9b is a much smaller download');
    const ready = localSetupSteps(settings, { ok: true, message: '' });
    expect(ready.map((step) => [step.copy, step.note])).toEqual([
      [null, ''],
      [null, ''],
      [null, ''],
    ]);
  });
});

describe('formatSeconds', () => {
  it.each([
    [3240, '3.2s'],
    [-5, '0.0s'],
    [9_940, '9.9s'],
    [12_400, '12s'],
  ])('%d ms reads %s', (ms, text) => {
    expect(formatSeconds(ms)).toBe(text);
  });
});

describe('testAiSetup', () => {
  const settings = {
    localModel: 'qwen/qwen3.5-9b',
    localBaseUrl: 'http://127.0.0.1:1234/v1',
    localRuntimeMode: 'manual',
  };

  it('sends the local settings and names the model and the time', async () => {
    const times = [1000, 4240];
    const classify = vi.fn(async () => ({ provider: 'local', label: '', model: '', items: [] }));
    const result = await testAiSetup({
      provider: { id: 'local', label: 'Local AI (LM Studio)' },
      settings,
      classify,
      clock: () => times.shift()!,
    });
    expect(classify).toHaveBeenCalledWith('local', 'Reply to the vendor by Friday', {
      ...settings,
      segmentation: 'atomize',
    });
    expect(result).toEqual({
      ok: true,
      message: 'Local AI answered with qwen/qwen3.5-9b in 3.2s.',
    });
  });

  it('sends only the segmentation for a cloud provider and reports a failure', async () => {
    const classify = vi.fn(async () => {
      throw 'Save a Gemini API key before using cloud classification.';
    });
    const result = await testAiSetup({
      provider: { id: 'gemini', label: 'Gemini' },
      settings,
      classify,
    });
    expect(classify).toHaveBeenCalledWith('gemini', 'Reply to the vendor by Friday', {
      segmentation: 'atomize',
    });
    expect(result).toEqual({
      ok: false,
      message: 'Save a Gemini API key before using cloud classification.',
    });
    const silent = await testAiSetup({
      provider: { id: 'gemini', label: 'Gemini' },
      settings,
      classify: async () => Promise.reject(new Error('')),
    });
    expect(silent.message).toBe('The AI test failed without an error message.');
  });
});
