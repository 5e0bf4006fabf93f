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
});
