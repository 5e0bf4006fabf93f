import './styles/index.css';
import { bootstrap } from './bootstrap';
import { registerBrowserStoreWhenAvailable } from './store/browser/browserFolderStore';

registerBrowserStoreWhenAvailable();
bootstrap();
