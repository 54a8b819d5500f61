# Sourced by the benchmark scripts: starts a virtual display of its own (Xvfb) with a tray
# (trayer, where installed), exports DISPLAY and QT_QPA_PLATFORM for the programs, and appends
# the processes it started to the caller's array `pids`, for the caller's clean-up to end.
# Needs $work, a folder of the caller's.
start_display_with_tray() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    DISPLAY=:$(head -n1 "$work/display")
    export DISPLAY
    export QT_QPA_PLATFORM=xcb
    if command -v trayer >/dev/null; then
        trayer --SetDockType false >/dev/null 2>&1 &
        pids+=($!)
        sleep 0.5
    fi
}
