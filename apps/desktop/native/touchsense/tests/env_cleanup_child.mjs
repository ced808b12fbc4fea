// Started by the clean-up test: holds a capture with a touch in progress and then lets the
// environment end without stopping it.
import { gesture, keyWindow, loadAddon, settle } from '../../addon-desktop/testing/host.mjs';

const touchsense = loadAddon('touchsense');
const window = await keyWindow();
if (typeof touchsense.start(window.handle, () => {}) !== 'number') process.exit(3);
await gesture([1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5]);
await settle();
