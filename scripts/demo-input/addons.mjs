// The demo of the two addons, loaded into one node process as the host loads them: a host
// window with the background blur and the sidebar, light and dark, snapshotted; then a
// two-finger touch over the window reported by touchsense. Usage:
//   NATIVE_ADDON_DIR=build/debug/addons node scripts/demo-input/addons.mjs <output folder>
import path from 'node:path';

import {
  control, gesture, host, keyWindow, loadAddon, pointAt, settle,
} from '../../apps/desktop/native/addon-desktop/testing/host.mjs';

const out = path.resolve(process.argv[2] ?? 'out');
const touchsense = loadAddon('touchsense');
const frostpane = loadAddon('frostpane');

for (const appearance of ['light', 'dark']) {
  const window = await keyWindow({ x: 260, y: 180, width: 760, height: 460, background: [0, 0, 0, 0] });
  host.setWindowAppearance(window.number, appearance);
  console.log(`frostpane.apply(handle, 16) -> ${frostpane.apply(window.handle, 16)}`);
  console.log(`frostpane.setSidebar(handle, 220, ${appearance === 'dark'}) -> ${frostpane.setSidebar(window.handle, 220, appearance === 'dark')}`);
  const file = path.join(out, `frostpane-${appearance}.png`);
  await control({ cmd: 'snapshot', window: window.number, path: file, scale: 1 });
  console.log(`snapshot: ${file}`);
  host.closeWindow(window.number);
}

const window = await keyWindow({ x: 260, y: 180, width: 760, height: 460 });
await pointAt(window.number, 0.4, 0.5);
console.log(`touchsense.position(handle) -> ${JSON.stringify(touchsense.position(window.handle))}`);
const serial = touchsense.start(window.handle, (text) => console.log(`callback: ${text}`));
console.log(`touchsense.start(handle, callback) -> ${serial}`);
await gesture([11, 'began', 0.30, 0.60], [12, 'began', 0.55, 0.62]);
await gesture([11, 'moved', 0.32, 0.50], [12, 'moved', 0.57, 0.52]);
await gesture([11, 'ended', 0.32, 0.50], [12, 'moved', 0.58, 0.45]);
await gesture([12, 'ended', 0.58, 0.45]);
await settle();
touchsense.stop(serial);
host.closeWindow(window.number);
