// Built as its own module and loaded on demand: the open-source notices of the page.
import notices from 'virtual:third-party-notices';

export default notices;
