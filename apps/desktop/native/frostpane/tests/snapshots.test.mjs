// Pictures of a host window with the blur and the sidebar, light and dark, as the simulated
// compositor draws them; written to FROSTPANE_SNAPSHOT_DIR (or a scratch folder) for a person
// to look at.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';

import { control, host, keyWindow, loadAddon } from '../../addon-desktop/testing/host.mjs';

const frostpane = loadAddon('frostpane');
const folder = process.env.FROSTPANE_SNAPSHOT_DIR ?? fs.mkdtempSync(path.join(os.tmpdir(), 'frostpane-'));

test('snapshots of a window with the sidebar and the blur, light and dark', async () => {
  for (const appearance of ['light', 'dark']) {
    const window = await keyWindow({ x: 260, y: 180, width: 760, height: 460, background: [0, 0, 0, 0] });
    host.setWindowAppearance(window.number, appearance);
    assert.equal(frostpane.apply(window.handle, 16), true);
    assert.equal(frostpane.setSidebar(window.handle, 220, appearance === 'dark'), true);
    const file = path.join(folder, `frostpane-${appearance}.png`);
    const reply = await control({ cmd: 'snapshot', window: window.number, path: file, scale: 1 });
    assert.equal(reply.width, 760);
    assert.ok(fs.statSync(file).size > 1000);
    host.closeWindow(window.number);
  }
});
