# Shared by the window tests: a virtual display and a work folder of their own, finding a Wine
# window there and sending it keys. The sourcing script sets output (the screenshot folder) and
# program_name (for the failure screenshot and messages), and run_pid while the program runs.

# Runs the calling script again on a display of its own: the Wine windows appear there and
# nowhere else.
on_own_display() {
    if [ -z "${TALVEN_WINDOW_TEST_DISPLAY:-}" ]; then
        exec env TALVEN_WINDOW_TEST_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x960x24" "$0" "$@"
    fi
}

# Makes $work, a temporary folder that goes, with a program still running, when the script ends.
make_work_folder() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/talven-window-test.XXXXXX")
    run_pid=
    trap finish EXIT
}

finish() {
    if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
        kill "$run_pid" 2>/dev/null || true
        wait "$run_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    import -window root "$output/$program_name-failure.png" 2>/dev/null || true
    exit 1
}

# The id of the visible window whose title is exactly $1, waiting up to 60 seconds for it.
window_named() {
    local title=$1 id
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "^$(printf '%s' "$title" | sed 's/[][\.*^$?+(){}|]/\\&/g')\$" 2>/dev/null |
            head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$run_pid" 2>/dev/null || fail "$program_name ended before the window \"$title\" appeared"
        sleep 0.1
    done
    fail "no window \"$title\" within 60 seconds"
}

# Keys for the window in front: the Wine desktop has the keyboard and hands each key to the window
# Wine keeps in front (the box while one is open, else the main window). The window named $1 must
# be shown first.
keys_to() {
    window_named "$1" >/dev/null
    shift
    xdotool windowfocus --sync "$(window_named "talven - Wine desktop")"
    sleep 0.5
    xdotool "$@"
}

# Waits up to 30 seconds for the run to end after $1; its exit status must be 0 (else the failure
# shows the run's standard error, the file $2).
expect_clean_end() {
    for _ in $(seq 300); do
        kill -0 "$run_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$run_pid" 2>/dev/null && fail "$program_name did not end after $1"
    local status=0
    wait "$run_pid" || status=$?
    run_pid=
    [ "$status" -eq 0 ] || fail "$program_name ended with status $status: $(cat "$2")"
}
