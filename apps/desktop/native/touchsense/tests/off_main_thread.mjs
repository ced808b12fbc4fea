// Runs in a worker thread: the addon's calls there are off the main thread.
import { parentPort, workerData } from 'node:worker_threads';

import { loadAddon } from '../../addon-desktop/testing/host.mjs';

const touchsense = loadAddon('touchsense');
const handle = Buffer.from(workerData.handle);
const start = touchsense.start(handle, () => {});
const position = touchsense.position(handle);
touchsense.stop(workerData.serial);
parentPort.postMessage({ start, position });
