import { describe, expect, it } from 'vitest';
import { codeProblem, emailProblem, passwordProblem } from './accountValidation';

describe('account field checks', () => {
  it.each([
    ['', 'Enter your email address.'],
    ['   ', 'Enter your email address.'],
    ['ada', 'That does not look like an email address.'],
    ['ada@example', 'That does not look like an email address.'],
    ['ada@@example.com', 'That does not look like an email address.'],
    ['a da@example.com', 'That does not look like an email address.'],
    ['@example.com', 'That does not look like an email address.'],
    ['  ada@example.com ', ''],
    ['ada.l@mail.example.co.uk', ''],
  ])('e-mail %j', (email, problem) => {
    expect(emailProblem(email)).toBe(problem);
  });

  it.each([
    ['', 'signUp', 'Choose a password.'],
    ['', 'signIn', 'Enter your password.'],
    ['1234567', 'signUp', 'Use at least 8 characters.'],
    ['1234567', 'signIn', ''],
    ['12345678', 'signUp', ''],
    ['        ', 'signUp', ''],
  ] as const)('password %j in %s mode', (password, mode, problem) => {
    expect(passwordProblem(password, mode)).toBe(problem);
  });

  it.each([
    ['', 'Enter the code from the email.'],
    [' - ', 'Enter the code from the email.'],
    ['123 456', ''],
    ['123-456', ''],
    ['1234567890', ''],
    ['12345', 'The code is the 6-digit number in the email.'],
    ['12345678901', 'The code is the 6-digit number in the email.'],
    ['12345a', 'The code is the 6-digit number in the email.'],
    ['١٢٣٤٥٦', 'The code is the 6-digit number in the email.'],
  ])('code %j', (code, problem) => {
    expect(codeProblem(code)).toBe(problem);
  });
});
