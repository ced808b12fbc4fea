// The environment's end releases the capture: its event monitor and observer go, and the
// unreferenced callback never keeps the process alive.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import readline from 'node:readline';
import test from 'node:test';

test('when the environment ends the capture is finished and its monitor removed', async () => {
  const child = spawn(process.execPath, [new URL('./env_cleanup_child.mjs', import.meta.url).pathname], {
    stdio: ['ignore', 'inherit', 'inherit', 'pipe'],
    env: { ...process.env, SIMDESK_CONTROL_FD: '3' },
  });
  const lines = [];
  readline.createInterface({ input: child.stdio[3] }).on('line', (line) => lines.push(JSON.parse(line)));
  const status = await new Promise((resolve) => child.on('close', (code) => resolve(code)));
  assert.equal(status, 0, 'the process ended by itself');
  const added = lines.filter((l) => l.log === 'monitor-added').map((l) => l.id);
  const removed = lines.filter((l) => l.log === 'monitor-removed').map((l) => l.id);
  assert.equal(added.length, 1);
  assert.deepEqual(removed, added);
});
