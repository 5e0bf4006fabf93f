import { title } from '../helpers/titles';

export const windowTitle = title;
