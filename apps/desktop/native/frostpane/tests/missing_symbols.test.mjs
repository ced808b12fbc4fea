// Without the window server's private functions every apply gives false and touches nothing.
import assert from 'node:assert/strict';
import test from 'node:test';

import { control, dump, host, keyWindow, loadAddon } from '../../addon-desktop/testing/host.mjs';

test('apply gives false without the blur function and changes nothing', async () => {
  // Before the first apply of the process: the functions are looked up once.
  await control({ cmd: 'set', facet: 'symbols', missing: ['CGSSetWindowBackgroundBlurRadius'] });
  const frostpane = loadAddon('frostpane');
  const window = await keyWindow({ background: [0, 0, 0, 0] });
  assert.equal(frostpane.apply(window.handle, 10), false);
  await control({ cmd: 'set', facet: 'symbols', missing: [] });
  assert.equal(frostpane.apply(window.handle, 10), false, 'never looked up again');
  const { world, log } = await dump();
  const entry = world.windowObjects.windows.find((w) => w.window === window.number);
  assert.deepEqual(entry.backgroundColor, [0, 0, 0, 0]);
  assert.equal(log.some((e) => e.log === 'window-blur-radius'), false);
  host.closeWindow(window.number);
});
