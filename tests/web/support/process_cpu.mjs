// CPU time of the browser's processes, read from /proc: the page's cost as the machine sees it.
import {readdirSync, readFileSync} from 'node:fs';

const clockTicksPerSecond = 100;

function stat(pid) {
  const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
  return {ppid: Number(fields[1]), cpuTicks: Number(fields[11]) + Number(fields[12])};
}

// The processes the browser `root` started, however deep below it, whose command line holds `marker`
// ('' for all of them).
export function browserProcesses(root, marker = '') {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (!readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes(marker)) continue;
      for (let pid = Number(entry); pid > 1; pid = stat(pid).ppid) {
        if (pid === root) {
          found.push(Number(entry));
          break;
        }
      }
    } catch {
      // Gone meanwhile.
    }
  }
  return found;
}

export const renderers = (root) => browserProcesses(root, '--type=renderer');

// CPU seconds the processes used so far; one that has gone counts nothing.
export function cpuSeconds(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      ticks += stat(pid).cpuTicks;
    } catch {
      // Gone meanwhile.
    }
  }
  return ticks / clockTicksPerSecond;
}
