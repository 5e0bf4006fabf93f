import { describe, expect, it } from 'vitest';
import notices from './thirdPartyNotices';

describe('third-party notices', () => {
  it('name every shipped package with its licence, and none of ours', () => {
    expect(notices).toContain('react ');
    expect(notices).toContain('react-dom ');
    expect(notices).toContain('License: MIT');
    expect(notices).toContain('Permission is hereby granted');
    expect(notices).not.toContain('@quillmark/');
  });

  it('name the speech libraries built into the back end', () => {
    expect(notices).toContain('whisper.cpp 1.9.3\nLicense: MIT');
    expect(notices).toContain('ggml (with whisper.cpp 1.9.3)\nLicense: MIT');
    expect(notices).toContain('Copyright (c) 2023-2024 The ggml authors');
  });
});
