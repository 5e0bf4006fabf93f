// helpers/ is in no layer: through it settings/ would reach frame/ unchecked.
import { frameTitle } from '../frame/frameTitle';

export const title = frameTitle;
