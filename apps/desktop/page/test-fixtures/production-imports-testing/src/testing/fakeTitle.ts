export const fakeTitle = 'Test title';
