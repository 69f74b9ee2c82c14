# Sourced by run.sh and test.sh: runs the set-up and build steps with their output in a log
# file, showing only one line of progress, and the log's tail when a step fails.

quiet_log=""

# quiet_begin LOG: starts the progress line; the steps' output goes to LOG.
quiet_begin() {
  quiet_log=$1
  mkdir -p "$(dirname "$quiet_log")"
  : >"$quiet_log"
  printf 'build:'
}

# quiet_step NAME COMMAND...: runs one step, or stops the script with the log's tail.
quiet_step() {
  local name=$1
  shift
  printf ' %s' "$name"
  if ! "$@" >>"$quiet_log" 2>&1; then
    printf ' failed\n' >&2
    tail -n 40 "$quiet_log" >&2
    printf 'full log: %s\n' "$quiet_log" >&2
    exit 1
  fi
}

quiet_end() {
  printf ' done\n'
}
