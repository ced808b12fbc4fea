import assert from 'node:assert/strict';
import { Worker } from 'node:worker_threads';
import test from 'node:test';

import { control, dump, host, keyWindow, loadAddon, settle } from '../../addon-desktop/testing/host.mjs';

const frostpane = loadAddon('frostpane');
const CLEAR = [0, 0, 0, 0];
const CORNER_MASK = [1, 1, 1, 0.001];

async function shown(number) {
  const { world } = await dump('windowObjects');
  const entry = world.windowObjects.windows.find((w) => w.window === number);
  assert.ok(entry, `window ${number} is in the dump`);
  return entry;
}

test('bad arguments throw the fixed TypeErrors', () => {
  const h = Buffer.alloc(8);
  const blur = 'Invalid desktop blur handle or radius';
  for (const args of [[h], [h, 2.5], [h, 21], [h, -1], [h, NaN], [h, Infinity], [h, '3'], [Buffer.alloc(4), 3], [h, 3, 1]]) {
    assert.throws(() => frostpane.apply(...args), { name: 'TypeError', message: blur }, JSON.stringify(args));
  }
  const sidebar = 'Invalid sidebar material handle or geometry';
  for (const args of [[h, 16385, true], [h, 120, 1], [h, -0.5, false], [h, NaN, true], [h, 120], [Buffer.alloc(9), 1, true], [h, 1, true, 0]]) {
    assert.throws(() => frostpane.setSidebar(...args), { name: 'TypeError', message: sidebar }, JSON.stringify(args));
  }
});

test('a handle that matches no open window gives false from both and changes nothing', async () => {
  const window = await keyWindow({ background: CLEAR });
  const before = await shown(window.number);
  assert.equal(frostpane.apply(Buffer.alloc(8, 7), 10), false);
  assert.equal(frostpane.setSidebar(Buffer.alloc(8, 7), 120, false), false);
  assert.deepEqual(await shown(window.number), before);
  host.closeWindow(window.number);
  assert.equal(frostpane.apply(window.handle, 10), false, 'a closed window');
  assert.equal(frostpane.setSidebar(window.handle, 0, false), false);
});

test('apply sets the blur radius; the corner mask holds while a look is on a transparent window', async () => {
  const window = await keyWindow({ background: CLEAR });
  assert.equal(frostpane.apply(window.handle, 20), true, 'the largest radius is accepted');
  assert.equal(frostpane.apply(window.handle, 10), true);
  let s = await shown(window.number);
  assert.equal(s.blurRadius, 10);
  assert.deepEqual(s.backgroundColor, CORNER_MASK);
  assert.equal(frostpane.apply(window.handle, 0), true);
  s = await shown(window.number);
  assert.equal(s.blurRadius, 0);
  assert.deepEqual(s.backgroundColor, CLEAR, 'radius 0 brings the transparent background back');

  assert.equal(frostpane.apply(window.handle, 10), true);
  assert.equal(frostpane.setSidebar(window.handle, 200, false), true);
  assert.equal(frostpane.apply(window.handle, 0), true);
  assert.deepEqual((await shown(window.number)).backgroundColor, CORNER_MASK, 'the sidebar keeps the mask');
  assert.equal(frostpane.setSidebar(window.handle, 0, false), true);
  assert.deepEqual((await shown(window.number)).backgroundColor, CLEAR);
  const { log } = await dump();
  const radii = log.filter((e) => e.log === 'window-blur-radius' && e.window === window.number).map((e) => e.radius);
  assert.deepEqual(radii, [20, 10, 0, 10, 0]);
  host.closeWindow(window.number);
});

test('an opaque background is never touched, and one changed by the host is left alone', async () => {
  const opaque = await keyWindow({ background: [0.2, 0.3, 0.4, 1] });
  assert.equal(frostpane.apply(opaque.handle, 8), true);
  assert.equal(frostpane.setSidebar(opaque.handle, 100, true), true);
  assert.deepEqual((await shown(opaque.number)).backgroundColor, [0.2, 0.3, 0.4, 1]);
  host.closeWindow(opaque.number);

  const window = await keyWindow({ background: CLEAR });
  assert.equal(frostpane.apply(window.handle, 8), true);
  host.setBackground(window.number, [0, 0.5, 0, 1]);
  assert.equal(frostpane.apply(window.handle, 0), true);
  assert.deepEqual((await shown(window.number)).backgroundColor, [0, 0.5, 0, 1]);
  host.setBackground(window.number, CLEAR);
  assert.equal(frostpane.apply(window.handle, 4), true);
  assert.equal(frostpane.apply(window.handle, 0), true);
  assert.deepEqual((await shown(window.number)).backgroundColor, CLEAR, 'the forgotten colour is not put back later');
  host.closeWindow(window.number);
});

test('a refused radius gives false, keeps the earlier radius and restores the background', async () => {
  const window = await keyWindow({ background: CLEAR });
  assert.equal(frostpane.apply(window.handle, 6), true);
  await control({ cmd: 'set', facet: 'windowObjects', refuseBlur: true });
  try {
    assert.equal(frostpane.apply(window.handle, 9), false);
    const s = await shown(window.number);
    assert.equal(s.blurRadius, 6);
    assert.deepEqual(s.backgroundColor, CLEAR);
  } finally {
    await control({ cmd: 'set', facet: 'windowObjects', refuseBlur: false });
  }
  host.closeWindow(window.number);
});

test('the sidebar cuts a strip of neutral material out of the window\'s visual effect view', async (t) => {
  const cases = [
    { width: 120.5, dark: false, opaque: 120.5, appearance: 'light' },
    { width: 5000, dark: true, opaque: 800, appearance: 'dark' },  // cut to the content view
  ];
  for (const c of cases) {
    await t.test(`width ${c.width}`, async () => {
      const window = await keyWindow({ width: 800, height: 500, background: CLEAR });
      assert.equal(frostpane.setSidebar(window.handle, c.width, c.dark), true);
      const [view] = (await shown(window.number)).effectViews;
      assert.equal(view.mask.opaqueWidth, c.opaque);
      assert.equal(view.appearance, c.appearance);
      assert.equal(view.state, 'active');
      const [backdrop, tint, group] = view.layer.sublayers;
      assert.equal(backdrop.class, 'CABackdropLayer');
      assert.deepEqual(backdrop.filters, ['gaussianBlur', 'sdrNormalize']);
      assert.equal(tint.hidden, true, 'the tint is hidden');
      assert.equal(group.hidden, false, 'a layer with sublayers stays');
      host.closeWindow(window.number);
    });
  }
});

test('taking the sidebar off brings back the earlier state and the tint', async () => {
  const window = await keyWindow({ background: CLEAR });
  assert.equal(frostpane.setSidebar(window.handle, 100, false), true);
  assert.equal(frostpane.setSidebar(window.handle, 150, true), true, 'a second sidebar keeps what the first saved');
  assert.equal(frostpane.setSidebar(window.handle, 0, true), true);
  const [view] = (await shown(window.number)).effectViews;
  assert.equal(view.state, 'followsWindowActiveState');
  assert.equal(view.layer.sublayers[1].hidden, false);
  assert.ok(view.layer.sublayers[0].filters.includes('colorSaturate'));
  host.closeWindow(window.number);
});

test('the neutral material is stripped again after the toolkit rebuilds it', async () => {
  const window = await keyWindow({ background: CLEAR });
  assert.equal(frostpane.setSidebar(window.handle, 100, false), true);
  for (const change of [() => host.setWindowAppearance(window.number, 'dark'), () => host.layoutMaterial(window.number)]) {
    assert.equal(change(), true);
    const [view] = (await shown(window.number)).effectViews;
    assert.deepEqual(view.layer.sublayers[0].filters, ['gaussianBlur', 'sdrNormalize']);
    assert.equal(view.layer.sublayers[1].hidden, true);
  }
  host.closeWindow(window.number);
});

test('a window without a visual effect view cannot get a sidebar, but can take it off', async (t) => {
  for (const vibrant of ['absent', 'none', 'plain']) {
    await t.test(vibrant, async () => {
      const window = await keyWindow({ vibrant, background: CLEAR });
      assert.equal(frostpane.setSidebar(window.handle, 100, false), false);
      assert.deepEqual((await shown(window.number)).backgroundColor, CLEAR, 'nothing changed');
      assert.equal(frostpane.setSidebar(window.handle, 0, false), true);
      host.closeWindow(window.number);
    });
  }
});

test('off the main thread both check their arguments and then return false', async () => {
  const window = await keyWindow({ background: CLEAR });
  const worker = new Worker(new URL('./off_main_thread.mjs', import.meta.url), { workerData: { handle: window.handle } });
  const answer = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  assert.deepEqual(answer, { apply: false, setSidebar: false, applyThrows: 'TypeError', sidebarThrows: 'TypeError' });
  const s = await shown(window.number);
  assert.equal(s.blurRadius, 0);
  assert.deepEqual(s.backgroundColor, CLEAR);
  host.closeWindow(window.number);
});
