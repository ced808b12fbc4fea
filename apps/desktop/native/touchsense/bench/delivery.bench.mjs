// One touch change delivered to JavaScript against a bare thread-safe call carrying the same
// JSON text. Prints both per-text costs and their ratio; best on the release build:
//   NATIVE_ADDON_DIR=build/release/addons node apps/desktop/native/touchsense/bench/delivery.bench.mjs
import { host, keyWindow, loadAddon } from '../../addon-desktop/testing/host.mjs';

const bench = loadAddon('touchsense_bench');
const count = Number(process.env.BENCH_COUNT ?? 20000);
const rounds = Number(process.env.BENCH_ROUNDS ?? 7);

function timed(run, expected) {
  return new Promise((resolve) => {
    let seen = 0;
    const begin = process.hrtime.bigint();
    run(() => {
      seen += 1;
      if (seen === expected) resolve(Number(process.hrtime.bigint() - begin) / expected);
    });
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const window = await keyWindow();
let text = '';
const touchCosts = [];
const bareCosts = [];
for (let round = 0; round < rounds; round += 1) {
  // begin, `count` changes, and the cancel of the finish
  touchCosts.push(await timed((cb) => { text = bench.touches(window.handle, count, cb); }, count + 2));
  bareCosts.push(await timed((cb) => bench.bare(count, text, cb), count));
}
host.closeWindow(window.number);
const touch = median(touchCosts);
const bare = median(bareCosts);
// Each round's pair ran back to back, so its ratio is judged round by round.
const ratios = touchCosts.map((cost, round) => cost / bareCosts[round]);
const ratio = median(ratios);
console.log(`touch change delivered: ${touch.toFixed(0)} ns; bare thread-safe call: ${bare.toFixed(0)} ns`);
console.log(`ratio over ${rounds} rounds: min ${Math.min(...ratios).toFixed(2)}, median ${ratio.toFixed(2)}`);
if (process.env.BENCH_LIMIT && ratio > Number(process.env.BENCH_LIMIT)) {
  console.error(`ratio above ${process.env.BENCH_LIMIT}`);
  process.exit(1);
}
