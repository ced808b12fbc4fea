// Runs in a worker thread: the addon's calls there are off the main thread.
import { parentPort, workerData } from 'node:worker_threads';

import { loadAddon } from '../../addon-desktop/testing/host.mjs';

const frostpane = loadAddon('frostpane');
const handle = Buffer.from(workerData.handle);
const thrown = (call) => {
  try {
    call();
    return null;
  } catch (e) {
    return e.name;
  }
};
parentPort.postMessage({
  apply: frostpane.apply(handle, 10),
  setSidebar: frostpane.setSidebar(handle, 100, true),
  applyThrows: thrown(() => frostpane.apply(handle, 2.5)),
  sidebarThrows: thrown(() => frostpane.setSidebar(handle, 100, 'yes')),
});
