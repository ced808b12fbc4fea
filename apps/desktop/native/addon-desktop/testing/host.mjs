// What the addon tests share: the built addons (from NATIVE_ADDON_DIR, else the sanitizer
// build's), the test-only host addon, and the simulated desktop's control channel.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const here = path.dirname(fileURLToPath(import.meta.url));
export const addonDir = path.resolve(process.env.NATIVE_ADDON_DIR ?? path.resolve(here, '../../../../../build/asan/addons'));

export function loadAddon(name) {
  return require(path.join(addonDir, `${name}.node`));
}

export const host = loadAddon('host_windows');

export async function control(request) {
  const reply = JSON.parse(await host.control(JSON.stringify(request)));
  if (!reply.ok) throw new Error(`${request.cmd}: ${reply.error}`);
  return reply;
}

// Waits until the main queue is idle and then lets the host's loop deliver what it queued.
export async function settle() {
  await control({ cmd: 'sync' });
  for (let i = 0; i < 3; i += 1) await new Promise((resolve) => setImmediate(resolve));
  await new Promise((resolve) => setTimeout(resolve, 20));
}

export async function dump(facet) {
  const reply = await control({ cmd: 'dump', ...(facet ? { facet } : {}) });
  return { world: reply.world, log: reply.log };
}

// The window's bounds as the window list has them (global display points, origin top left).
export async function boundsOf(number) {
  const { world } = await dump('windows');
  const listed = world.windows.find((w) => w.number === number);
  if (!listed) throw new Error(`window ${number} is not listed`);
  return listed.bounds;
}

// Puts the pointer at a fraction of the window's width and height from its top left.
export async function pointAt(number, fx, fy) {
  const b = await boundsOf(number);
  const at = [b.x + b.width * fx, b.y + b.height * fy];
  await control({ cmd: 'set', facet: 'events', pointer: at });
  return at;
}

// Sends one physical event and waits until the application has dispatched it (its monitors
// run on the main thread after the event path is done with it).
export async function inject(event) {
  const reply = await control({ cmd: 'inject', ...event });
  await control({ cmd: 'sync' });
  return reply.delivered;
}

// A trackpad gesture event with touches given as [identity, phase, x, y] (x, y from the
// trackpad's bottom left, as the hardware reports them).
export function gesture(...touches) {
  return inject({
    type: 'gesture',
    touches: touches.map(([identity, phase, x, y, extra]) => ({ identity, phase, x, y, ...(extra ?? {}) })),
  });
}

// A host window made key in an active application, the pointer over its page.
export async function keyWindow(options = {}) {
  host.activate();
  const window = host.createWindow(options);
  await pointAt(window.number, 0.3, 0.5);
  await settle();
  return window;
}
