// A stand-in for the hosted account summary until the account area lands; same shape.

export interface ProSummaryView {
  signedIn: boolean;
  configured: boolean;
  error?: string | null;
}

// No hosted service is set up in this build.
export const proNotConfigured: ProSummaryView = Object.freeze({
  signedIn: false,
  configured: false,
  error: 'NOT_CONFIGURED',
});
