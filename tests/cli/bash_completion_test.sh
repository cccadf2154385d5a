#!/bin/sh
# The bash completion file in bash: what it offers for a few command lines,
# once with bash-completion's helpers (when they are installed) and once
# with plain compgen. Status 77 (skipped) without bash.
#   bash_completion_test.sh COMPLETION_FILE
if [ -z "${BASH_VERSION:-}" ]; then
    command -v bash >/dev/null 2>&1 || { echo "bash is not installed"; exit 77; }
    exec bash "$0" "$@"
fi
set -u
completion=$(realpath "$1")
helpers=/usr/share/bash-completion/bash_completion

# Each case: the line up to the cursor, then what is offered, sorted and
# joined with "|".
cases=(
    "zarvo32 |-v.rip|Old.RIP|job.rip|my jobs|sub"
    "zarvo32 -|--|--archiver=|--check|--finish|--help|--run|--run-dated|--version|-h"
    "zarvo32 --fi|--finish"
    "zarvo32 --finish |my jobs|sub"
    "zarvo32 --finish j|"
    "zarvo32 --finish=s|sub"
    "zarvo32 --finish sub |"
    "zarvo32 --finish sub -|"
    "zarvo32 --check -|--|--archiver=|--help|--run|--run-dated|--version|-h"
    "zarvo32 --ru|--run|--run-dated"
    "zarvo32 --archiver=|ace|rar"
    "zarvo32 --archiver=r|rar"
    "zarvo32 --archiver |"
    "zarvo32 --check --archiver=ace -|--|--help|--run|--run-dated|--version|-h"
    "zarvo32 --run |-v.rip|Old.RIP|job.rip|my jobs|sub"
    "zarvo32 --run-dated j|job.rip"
    "zarvo32 --run=j|job.rip"
    "zarvo32 --run job.rip |--|--archiver=|--check|--help|--version|-h"
    "zarvo32 --check |-v.rip|Old.RIP|job.rip|my jobs|sub"
    "zarvo32 -- -|-v.rip"
    "zarvo32 my|my jobs"
    "zarvo32 sub/|sub/inner.rip"
    "zarvo32 n|"
    "zarvo32 job.rip |"
    "zarvo32 job.rip -|"
)

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
mkdir sub "my jobs"
touch job.rip Old.RIP notes.txt -- -v.rip sub/inner.rip

# What the completion offers for a line, as bash would call it: the words
# split at blanks and at "=", the cursor at the end.
offered() {
    local line=$1
    local -a split=()
    read -ra split <<<"${line//=/ = }"
    [[ $line == *' ' ]] && split+=("")
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMP_WORDS=("${split[@]}")
    COMP_CWORD=$((${#split[@]} - 1))
    COMPREPLY=()
    _zarvo32
    ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd'|'
}

failures=0
check_cases() {
    local with=$1 c line expected got
    for c in "${cases[@]}"; do
        line=${c%%|*}
        expected=${c#*|}
        got=$(offered "$line")
        if [[ $got != "$expected" ]]; then
            echo "FAIL ($with) '$line': offered '$got', expected '$expected'"
            failures=$((failures + 1))
        fi
    done
}

# A shell of its own for each way, so that nothing of one is left in the other.
run_with() {
    (
        [[ $1 == helpers ]] && { source "$helpers" || exit 1; }
        source "$completion"
        [[ $(complete -p zarvo32) == "complete -F _zarvo32 zarvo32" ]] || echo "FAIL ($1): $(complete -p zarvo32)"
        check_cases "$1"
        exit $((failures > 0))
    ) || failures=$((failures + 1))
}

run_with "plain compgen"
if [[ -f $helpers ]]; then
    run_with helpers
else
    echo "bash-completion is not installed: its helpers are not tried"
fi
((failures == 0)) && echo "all ${#cases[@]} cases pass"
exit $((failures > 0))
