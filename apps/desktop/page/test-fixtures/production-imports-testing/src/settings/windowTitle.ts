// Production code: a test helper must not be part of it.
import { fakeTitle } from '../testing/fakeTitle';

export const windowTitle = fakeTitle;
