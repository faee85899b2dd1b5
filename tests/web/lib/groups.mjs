// Process groups that the tests start (browsers, drivers, virtual
// displays), each detached in a group of its own. A test that timed out
// leaves its group behind, which would outlive the test run: every group
// still listed is killed when the run ends.
const groups = new Set();
process.on('exit', () => {
  for (const pid of groups) {
    try {
      process.kill(-pid, 'SIGKILL');
    } catch {}
  }
});

// Lists the group led by pid, to be ended with the run.
export function endWithTheRun(pid) {
  groups.add(pid);
}

// Takes the group off the list; false when it was no longer on it.
export function forgetGroup(pid) {
  return groups.delete(pid);
}
