// The native headless build played by the same player as the page: with `--script -` it writes a
// poll event before it reads each line, and the player answers from the trace so far.
import {spawn} from 'node:child_process';
import {createInterface} from 'node:readline';

import {nativeBinary} from './environment.mjs';

const scriptKeys = (keys) => `key ${keys.join(' ')}`;

// Runs the binary with `args`; at each poll `shotAt(trace)` may ask for a shot (once a moment),
// else the player answers. Resolves with the trace, the exit status and the script of the answers.
export function playNative(args, player, {shotAt = () => null, cwd} = {}) {
  const child = spawn(nativeBinary(), ['--headless', '--script', '-', '--trace', '-', ...args], {cwd});
  const trace = [];
  const script = [];
  const shots = new Set();
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  const answer = () => {
    const shot = shotAt(trace);
    if (shot && !shots.has(shot)) {
      shots.add(shot);
      return `shot ${shot}`;
    }
    const step = player(trace);
    if (step === null) return 'pass';
    if (step.end) return 'quit';
    if (step.keys) return scriptKeys(step.keys);
    return `click ${step.click.button ?? 'left'} ${step.click.x} ${step.click.y}`;
  };
  createInterface({input: child.stdout}).on('line', (line) => {
    trace.push(JSON.parse(line));
    if (trace[trace.length - 1].ev !== 'poll') return;
    script.push(answer());
    child.stdin.write(`${script[script.length - 1]}\n`);
  });
  child.stdin.on('error', () => {});
  return new Promise((done) => child.on('close', (status) => done({trace, status, stderr, script})));
}
