import assert from 'node:assert/strict';
import { Worker } from 'node:worker_threads';
import test from 'node:test';

import {
  control, dump, gesture, host, inject, keyWindow, loadAddon, pointAt, settle,
} from '../../addon-desktop/testing/host.mjs';

const touchsense = loadAddon('touchsense');

// The callback's texts, parsed.
function recorder() {
  const payloads = [];
  return { payloads, callback: (text) => payloads.push(JSON.parse(text)) };
}

async function capture(window) {
  const r = recorder();
  const serial = touchsense.start(window.handle, r.callback);
  assert.equal(typeof serial, 'number');
  return { ...r, serial };
}

const T = 160;  // the trackpad's size in points, as the simulated one reports it
const H = 115;

test('bad arguments throw the fixed TypeErrors; stop never throws', () => {
  const handle = Buffer.alloc(8);
  for (const args of [[], [handle], [handle, () => {}, 1], [Buffer.alloc(7), () => {}], [handle, 1], ['x', () => {}]]) {
    assert.throws(() => touchsense.start(...args), { name: 'TypeError', message: 'Invalid trackpad binding' });
  }
  for (const args of [[], [1], [Buffer.alloc(9)], ["12345678"]]) {
    assert.throws(() => touchsense.position(...args), { name: 'TypeError', message: 'Invalid window handle' });
  }
  for (const args of [[], ['1'], [{}], [-1], [2 ** 40]]) assert.equal(touchsense.stop(...args), undefined);
});

test('a handle that names no open window is refused, never used', async () => {
  const window = await keyWindow();
  const unknown = Buffer.alloc(8, 0x41);
  assert.equal(touchsense.start(unknown, () => {}), null);
  assert.equal(touchsense.position(unknown), null);
  host.closeWindow(window.number);
  assert.equal(touchsense.start(window.handle, () => {}), null);
  assert.equal(touchsense.position(window.handle), null);
});

test('a two-finger touch is reported as begin, change and end with ids fixed for the touch', async () => {
  const window = await keyWindow();
  const c = await capture(window);
  await gesture([7, 'began', 0.2, 0.9], [9, 'began', 0.6, 0.8]);
  await gesture([7, 'moved', 0.25, 0.7], [9, 'stationary', 0.6, 0.8]);
  await gesture([7, 'ended', 0.25, 0.7], [9, 'moved', 0.65, 0.75]);
  await gesture([9, 'ended', 0.65, 0.75]);
  await settle();
  const near = (v, want) => Math.abs(v - want) < 1e-9;
  assert.deepEqual(c.payloads.map((p) => p.phase), ['begin', 'change', 'change', 'end']);
  const [begin, change, oneLeft, end] = c.payloads;
  assert.deepEqual(begin.touches.map((t) => t.id), [0, 1]);
  assert.ok(near(begin.touches[0].x, 0.2) && near(begin.touches[0].y, 0.1), 'y counts from the top edge');
  assert.equal(begin.width, T);
  assert.equal(begin.height, H);
  assert.ok(near(change.touches[0].y, 0.3));
  assert.deepEqual(oneLeft.touches.map((t) => t.id), [1], 'the finger that stayed keeps its id');
  assert.deepEqual(end, { phase: 'end', touches: [], width: 0, height: 0 });
  touchsense.stop(c.serial);
  host.closeWindow(window.number);
});

test('touches that are not one two-finger touch cancel it or never begin one', async (t) => {
  const cases = [
    {
      name: 'a third finger cancels, and nothing begins until every finger has lifted',
      steps: [
        [[1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5]],
        [[1, 'moved', 0.2, 0.5], [2, 'moved', 0.4, 0.5], [3, 'began', 0.6, 0.5]],
        [[1, 'moved', 0.2, 0.5], [2, 'moved', 0.4, 0.5]],
        [[1, 'ended', 0.2, 0.5], [2, 'ended', 0.4, 0.5], [3, 'ended', 0.6, 0.5]],
        [[4, 'began', 0.2, 0.5], [5, 'began', 0.4, 0.5]],
      ],
      phases: ['begin', 'cancel', 'begin'],
    },
    {
      name: 'a different finger taking the place of a lifted one cancels',
      steps: [
        [[1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5]],
        [[1, 'ended', 0.2, 0.5], [2, 'moved', 0.4, 0.5]],
        [[2, 'moved', 0.4, 0.5], [3, 'began', 0.6, 0.5]],
      ],
      phases: ['begin', 'change', 'cancel'],
    },
    {
      name: 'a cancelled touch cancels',
      steps: [
        [[1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5]],
        [[1, 'cancelled', 0.2, 0.5], [2, 'moved', 0.4, 0.5]],
      ],
      phases: ['begin', 'cancel'],
    },
    {
      name: 'one finger alone begins nothing',
      steps: [[[1, 'began', 0.2, 0.5]], [[1, 'moved', 0.3, 0.5]]],
      phases: [],
    },
    {
      name: 'touches on a screen rather than the trackpad do not count',
      steps: [[[1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5, { indirect: false }]]],
      phases: [],
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const window = await keyWindow();
      const cap = await capture(window);
      for (const step of c.steps) await gesture(...step);
      await settle();
      assert.deepEqual(cap.payloads.map((p) => p.phase), c.phases);
      const cancel = cap.payloads.find((p) => p.phase === 'cancel');
      if (cancel) assert.deepEqual(cancel, { phase: 'cancel', touches: [] });
      touchsense.stop(cap.serial);
      host.closeWindow(window.number);
    });
  }
});

test('a click cancels a touch, and while idle blocks the next until the fingers lift', async () => {
  const window = await keyWindow();
  const at = await pointAt(window.number, 0.3, 0.5);
  const c = await capture(window);
  const click = async () => {
    await inject({ type: 'leftMouseDown', x: at[0], y: at[1] });
    await inject({ type: 'leftMouseUp', x: at[0], y: at[1] });
  };
  await gesture([1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5]);
  await click();
  await gesture([1, 'moved', 0.2, 0.5], [2, 'moved', 0.4, 0.5]);
  await gesture([1, 'ended', 0.2, 0.5], [2, 'ended', 0.4, 0.5]);
  await settle();
  assert.deepEqual(c.payloads.map((p) => p.phase), ['begin', 'cancel']);
  await click();  // idle: nothing to cancel, but the next touch waits for a lift
  await gesture([3, 'began', 0.2, 0.5], [4, 'began', 0.4, 0.5]);
  await gesture([3, 'ended', 0.2, 0.5], [4, 'ended', 0.4, 0.5]);
  await gesture([5, 'began', 0.2, 0.5], [6, 'began', 0.4, 0.5]);
  await settle();
  assert.deepEqual(c.payloads.map((p) => p.phase), ['begin', 'cancel', 'begin']);
  touchsense.stop(c.serial);
  host.closeWindow(window.number);
});

test('trackpad scrolls, pinches and rotations are swallowed from begin until fewer than two fingers touch', async () => {
  const window = await keyWindow();
  const c = await capture(window);
  const swallowed = async () => {
    const before = (await dump('appShell')).log.length;
    await inject({ type: 'scrollWheel', dy: 3, phase: 'changed' });
    await inject({ type: 'scrollWheel', dy: 2, momentumPhase: 'changed' });
    await inject({ type: 'magnify' });
    await inject({ type: 'rotate' });
    await inject({ type: 'scrollWheel', dy: 1 });  // a mouse wheel always passes
    await settle();
    const { log } = await dump('appShell');
    return log.slice(before).filter((e) => e.log === 'event-consumed').length;
  };
  assert.equal(await swallowed(), 0, 'nothing is swallowed before a touch');
  await gesture([1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5]);
  assert.equal(await swallowed(), 4);
  await gesture([1, 'ended', 0.2, 0.5], [2, 'ended', 0.4, 0.5]);
  assert.equal(await swallowed(), 4, 'momentum after the end is still swallowed');
  await gesture([5, 'began', 0.2, 0.5]);
  assert.equal(await swallowed(), 0, 'one finger down ends the swallowing');
  touchsense.stop(c.serial);
  host.closeWindow(window.number);
});

test('start is refused while the pointer is off the focused view, and the earlier capture goes on', async () => {
  const window = await keyWindow();
  const first = await capture(window);
  await pointAt(window.number, 0.95, 0.5);  // over the side panel beside the page
  assert.equal(touchsense.start(window.handle, () => {}), null);
  await pointAt(window.number, 0.3, 0.5);
  await gesture([1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5]);
  await gesture([1, 'ended', 0.2, 0.5], [2, 'ended', 0.4, 0.5]);
  await settle();
  assert.deepEqual(first.payloads.map((p) => p.phase), ['begin', 'end']);
  touchsense.stop(first.serial);
  host.closeWindow(window.number);
});

test('start and position give null when the window is not key or the application not active', async () => {
  const window = await keyWindow();
  const other = host.createWindow({ x: 1000, y: 100, width: 200, height: 200 });
  await pointAt(window.number, 0.3, 0.5);
  assert.equal(touchsense.start(window.handle, () => {}), null, 'not the key window');
  assert.equal(touchsense.position(window.handle), null);
  host.closeWindow(other.number);
  host.makeKey(window.number);
  await control({ cmd: 'set', facet: 'applications', frontmost: null });
  try {
    assert.equal(touchsense.start(window.handle, () => {}), null, 'not active');
    assert.equal(touchsense.position(window.handle), null);
  } finally {
    host.activate();
  }
  assert.equal(typeof touchsense.start(window.handle, () => {}), 'number');
  host.closeWindow(window.number);
});

test('a second start finishes the first with cancel, and stop with the old serial does nothing', async () => {
  const window = await keyWindow();
  const first = await capture(window);
  await gesture([1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5]);
  const second = await capture(window);
  assert.equal(second.serial, first.serial + 1);
  touchsense.stop(first.serial);
  await gesture([1, 'moved', 0.3, 0.5], [2, 'moved', 0.4, 0.5]);
  await gesture([1, 'ended', 0.3, 0.5], [2, 'ended', 0.4, 0.5]);
  await gesture([3, 'began', 0.3, 0.5], [4, 'began', 0.4, 0.5]);
  await settle();
  assert.deepEqual(first.payloads.map((p) => p.phase), ['begin', 'cancel']);
  // The fingers already down begin a touch for the new capture at their next move.
  assert.deepEqual(second.payloads.map((p) => p.phase), ['begin', 'end', 'begin']);
  touchsense.stop(second.serial);
  await gesture([3, 'moved', 0.3, 0.5], [4, 'moved', 0.4, 0.5]);
  await settle();
  assert.deepEqual(second.payloads.map((p) => p.phase), ['begin', 'end', 'begin', 'cancel'], 'stop ends a touch with cancel');
  host.closeWindow(window.number);
});

test('the window resigning key ends the capture', async () => {
  const window = await keyWindow();
  const c = await capture(window);
  await gesture([1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5]);
  const other = host.createWindow({ x: 1000, y: 100, width: 200, height: 200 });
  await settle();
  host.makeKey(window.number);
  await gesture([1, 'moved', 0.3, 0.5], [2, 'moved', 0.4, 0.5]);
  await settle();
  assert.deepEqual(c.payloads.map((p) => p.phase), ['begin', 'cancel'], 'nothing after the capture ended');
  host.closeWindow(other.number);
  host.closeWindow(window.number);
});

test('an exception thrown by the callback is cleared and delivery goes on', async () => {
  const window = await keyWindow();
  const phases = [];
  const serial = touchsense.start(window.handle, (text) => {
    phases.push(JSON.parse(text).phase);
    throw new Error('thrown by the host');
  });
  const uncaught = [];
  const onUncaught = (e) => uncaught.push(e);
  process.on('uncaughtException', onUncaught);
  await gesture([1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5]);
  await gesture([1, 'ended', 0.2, 0.5], [2, 'ended', 0.4, 0.5]);
  await settle();
  process.off('uncaughtException', onUncaught);
  assert.deepEqual(phases, ['begin', 'end']);
  assert.deepEqual(uncaught, []);
  touchsense.stop(serial);
  host.closeWindow(window.number);
});

test('position counts from the content view top left, flipped or not', async (t) => {
  for (const flipped of [true, false]) {
    await t.test(flipped ? 'flipped' : 'not flipped', async () => {
      const window = await keyWindow({ width: 800, height: 500, flipped });
      await pointAt(window.number, 0.25, 0.2);
      const p = touchsense.position(window.handle);
      assert.ok(Math.abs(p.x - 200) < 1e-6 && Math.abs(p.y - 100) < 1e-6, JSON.stringify(p));
      const other = host.createWindow({ x: 1000, y: 100, width: 200, height: 200 });
      assert.equal(touchsense.position(window.handle), null, 'not key');
      host.closeWindow(other.number);
      host.closeWindow(window.number);
    });
  }
});

test('off the main thread start refuses and position and stop change nothing', async () => {
  const window = await keyWindow();
  const main = await capture(window);
  const worker = new Worker(new URL('./off_main_thread.mjs', import.meta.url), {
    workerData: { handle: window.handle, serial: main.serial },
  });
  const answer = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  await new Promise((resolve) => worker.once('exit', resolve));
  assert.deepEqual(answer, { start: null, position: null });
  await gesture([1, 'began', 0.2, 0.5], [2, 'began', 0.4, 0.5]);
  await settle();
  assert.deepEqual(main.payloads.map((p) => p.phase), ['begin'], 'the worker ending left the capture alone');
  touchsense.stop(main.serial);
  host.closeWindow(window.number);
});
