// settings/ sits below frame/: this import runs against the folder order.
import { frameTitle } from '../frame/frameTitle';

export const windowTitle = frameTitle;
