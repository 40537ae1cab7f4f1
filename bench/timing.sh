# Timing helpers the bench scripts source. They need $data, a folder for
# scratch files.

# One run: wall milliseconds (from the clock, not time's 10 ms steps), peak
# resident kilobytes and the exit status.
run_once() {
    local t0 t1 status=0
    t0=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$data/time.txt" "$@" >/dev/null 2>&1 || status=$?
    t1=$(date +%s%N)
    echo "$(((t1 - t0) / 1000000)) $(tail -1 "$data/time.txt") $status"
}

# The median of the numbers on standard input, one per line.
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
