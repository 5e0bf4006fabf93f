export const storageKeys = Object.freeze({
  appSettings: 'quillmark-ai-next.appSettings',
  showEmptyGuide: 'quillmark-ai-next.showEmptyGuide',
  weekInReviewWeek: 'quillmark-ai-next.weekInReviewWeek',
  lastCrash: 'quillmark-ai-next.lastCrash',
  vaultPath: 'quillmark-ai-next.vaultPath',
  recentVaultPaths: 'quillmark-ai-next.recentVaultPaths',
});
