#!/usr/bin/env bash
# Runs the README's two commands on a minimal Debian 12 root, as a newcomer would: a
# debootstrap minbase root with only git and sudo added, a clone of this checkout in /root/kavo,
# then `./scripts/run.sh` (kavo must reach its first paint under Xvfb) and `./scripts/test.sh`
# (every test must pass), both as root from the clone's top folder.
#
# It tests the committed HEAD of the checkout it is started from (git clone, so neither
# uncommitted edits nor build/ reach the root).
#
# Needs root (re-runs itself through sudo otherwise). Installs debootstrap and xvfb on the host
# with apt-get when they are missing. The base root is made once from the host's own apt mirror
# and kept as a tarball in the cache folder; every run unpacks a fresh copy into a temporary
# folder and removes it at the end.
#
# Environment:
#   KAVO_FRESH_CACHE          cache folder (default ${XDG_CACHE_HOME:-$HOME/.cache}/kavo-fresh-check);
#                             also keeps the logs of the last run in logs/
#   KAVO_FRESH_WORKDIR        where the temporary root is unpacked (default ${TMPDIR:-/var/tmp})
#   KAVO_FRESH_PAINT_TIMEOUT  seconds kavo has from its start to its first paint (default 180)
#   KAVO_FRESH_RUN_TIMEOUT    seconds for the whole of ./scripts/run.sh (default 2400)
#   KAVO_FRESH_TEST_TIMEOUT   seconds for the whole of ./scripts/test.sh (default 2400)
#   KAVO_FRESH_LANG           LANG for the commands in the root (default: none, as a minimal
#                             root has no /etc/default/locale)
set -euo pipefail

suite=bookworm
# What the README says a newcomer's machine has besides the base system.
base_packages=(git sudo)

say() { printf 'fresh-check: %s\n' "$*"; }
die() {
    printf 'fresh-check: FAILED: %s\n' "$*" >&2
    exit 1
}

top=$(cd "$(dirname "$0")/.." && pwd)
cache=${KAVO_FRESH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kavo-fresh-check}

if ((EUID != 0)); then
    command -v sudo >/dev/null ||
        die "making the root needs root rights (debootstrap, mount, chroot): run as root or install sudo"
    if ! sudo -n true 2>/dev/null && ! [[ -t 0 ]]; then
        die "making the root needs root rights, and sudo asks for a password with no terminal to type it"
    fi
    pass=(KAVO_FRESH_CACHE="$cache")
    for v in KAVO_FRESH_WORKDIR KAVO_FRESH_PAINT_TIMEOUT KAVO_FRESH_RUN_TIMEOUT KAVO_FRESH_TEST_TIMEOUT \
        KAVO_FRESH_LANG; do
        [[ -n ${!v:-} ]] && pass+=("$v=${!v}")
    done
    say "re-running as root through sudo"
    exec sudo -- env "${pass[@]}" "$(cd "$(dirname "$0")" && pwd)/$(basename "$0")" "$@"
fi

workdir=${KAVO_FRESH_WORKDIR:-${TMPDIR:-/var/tmp}}
paint_timeout=${KAVO_FRESH_PAINT_TIMEOUT:-180}
run_timeout=${KAVO_FRESH_RUN_TIMEOUT:-2400}
test_timeout=${KAVO_FRESH_TEST_TIMEOUT:-2400}
# The environment of a root login on the fresh root.
root_env=(HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
[[ -n ${KAVO_FRESH_LANG:-} ]] && root_env+=("LANG=$KAVO_FRESH_LANG")

# ---------------------------------------------------------------------------------------------
# Clean-up: every mount and process of the temporary roots goes, then the folders.

run=""  # this run's folder: root/ (the fresh root), base/ (a base root being made), logs/
xvfb_pid=""

# Processes whose root directory is $1 (ours: nothing else chroots into our temporary folder).
# -ef compares the inodes without a child process, so a scan is quick.
procs_in() {
    local p
    for p in /proc/[0-9]*; do
        [[ $p/root -ef $1 ]] && echo "${p#/proc/}"
    done
    return 0
}

# Mount points at or below $1, deepest first.
mounts_under() {
    awk -v top="$1" '$5 == top || index($5, top "/") == 1 { print $5 }' /proc/self/mountinfo |
        sort -r
}

kill_procs_in() {
    local pids
    mapfile -t pids < <(procs_in "$1")
    ((${#pids[@]})) || return 0
    kill -TERM "${pids[@]}" 2>/dev/null || true
    sleep 2
    mapfile -t pids < <(procs_in "$1")
    ((${#pids[@]})) || return 0
    kill -KILL "${pids[@]}" 2>/dev/null || true
    sleep 1
}

# Ends the processes inside $1, unmounts everything below it and removes it. Never removes
# anything while a mount is left below it (that could reach into the host's files).
remove_root() {
    local dir=$1 m
    [[ -n $dir && -d $dir ]] || return 0
    kill_procs_in "$dir"
    while read -r m; do
        [[ -n $m ]] || continue
        umount "$m" 2>/dev/null || umount -l "$m" || true
    done < <(mounts_under "$dir")
    if [[ -n $(mounts_under "$dir") ]]; then
        echo "fresh-check: still mounted below $dir, left in place:" >&2
        mounts_under "$dir" >&2
        return 1
    fi
    rm -rf --one-file-system "$dir"
}

# remove_run <run folder>: its roots, then the rest.
remove_run() {
    local status=0
    remove_root "$1/base" || status=1
    remove_root "$1/root" || status=1
    ((status == 0)) && rm -rf "$1"
    return "$status"
}

cleanup() {
    local status=$?
    trap - EXIT INT TERM
    if [[ -n $run ]]; then
        kill_procs_in "$run/root"
        kill_procs_in "$run/base"
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if [[ -n $run && -d $run/logs ]]; then
        rm -rf "$cache/logs"
        cp -r "$run/logs" "$cache/logs" 2>/dev/null || true
    fi
    # Started through sudo: the cache in the user's home stays the user's.
    if [[ -n ${SUDO_UID:-} && -d $cache && $(stat -c %u "$(dirname "$cache")") == "$SUDO_UID" ]]; then
        chown -R "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$cache" 2>/dev/null || true
    fi
    if [[ -n $run ]]; then
        remove_run "$run" || status=1
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# fail_step <what> <log>: the failure report: which step, and the end of its log.
fail_step() {
    printf '\nfresh-check: FAILED at step: %s\n' "$1" >&2
    if [[ -s $2 ]]; then
        if grep -q 'The following tests FAILED' "$2"; then
            printf -- '--- failed tests:\n' >&2
            sed -n '/The following tests FAILED/,$p' "$2" | head -n 40 >&2
        fi
        printf -- '--- last lines of %s:\n' "$(basename "$2")" >&2
        tail -n 60 "$2" >&2
        printf -- '--- (whole log kept in %s/logs/)\n' "$cache" >&2
    fi
    exit 1
}

# ---------------------------------------------------------------------------------------------
# The host: tools, architecture, apt mirror.

mkdir -p "$cache" "$workdir"
# A run that was killed outright (no trap) leaves its folder and mounts: they go now.
for old in "$workdir"/kavo-fresh.*; do
    [[ -f $old/pid ]] || continue
    kill -0 "$(cat "$old/pid")" 2>/dev/null && continue
    say "removing what an interrupted run left: $old"
    # Its X server, if still there (known by the log it writes into that folder).
    if [[ -f $old/xvfb.pid && /proc/$(cat "$old/xvfb.pid")/fd/1 -ef $old/logs/xvfb.log ]]; then
        kill "$(cat "$old/xvfb.pid")" 2>/dev/null || true
    fi
    remove_run "$(realpath "$old")" || die "could not remove $old"
done
run=$(realpath "$(mktemp -d "$workdir/kavo-fresh.XXXXXX")")
echo $$ >"$run/pid"
mkdir "$run/logs" "$run/root"
root=$run/root
logs=$run/logs

# Root reads a checkout that may belong to another user: allowed for these git calls only.
printf '[safe]\n\tdirectory = %s\n\tdirectory = %s/.git\n' "$top" "$top" >"$run/gitconfig"
export GIT_CONFIG_GLOBAL=$run/gitconfig
head=$(git -C "$top" rev-parse --verify HEAD 2>"$logs/clone.log") ||
    fail_step "reading the git checkout at $top" "$logs/clone.log"

{ command -v apt-get && command -v dpkg; } >/dev/null ||
    die "needs a Debian host (apt-get, dpkg) to install debootstrap and xvfb"
host_needs=()
command -v debootstrap >/dev/null || host_needs+=(debootstrap)
command -v Xvfb >/dev/null || host_needs+=(xvfb)
if ((${#host_needs[@]})); then
    say "installing on the host: ${host_needs[*]}"
    export DEBIAN_FRONTEND=noninteractive
    { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${host_needs[@]}"; } \
        >"$logs/host-install.log" 2>&1 || fail_step "installing ${host_needs[*]} on the host" "$logs/host-install.log"
fi
arch=$(dpkg --print-architecture)

# Prints "<suite> <uri> <component>..." for every enabled "deb" entry of the host's apt
# sources, in both the one-line (.list) and the deb822 (.sources) format.
apt_entries() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $f ]] || continue
        sed 's/#.*//' "$f" | awk '
            $1 == "deb" {
                i = 2
                if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
                line = $(i + 1) " " $i
                for (j = i + 2; j <= NF; j++) line = line " " $j
                print line
            }'
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] || continue
        awk '
            function flush(   nu, ns, u, s, U, S) {
                if (enabled != "no" && (" " types " ") ~ / deb /) {
                    nu = split(uris, U, " "); ns = split(suites, S, " ")
                    for (u = 1; u <= nu; u++)
                        for (s = 1; s <= ns; s++) print S[s], U[u], comps
                }
                types = uris = suites = comps = enabled = key = ""
            }
            /^#/ { next }
            /^[ \t]*$/ { flush(); next }
            {
                if ($0 ~ /^[ \t]/) value = $0
                else { key = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1) }
                gsub(/[ \t]+/, " ", value); sub(/^ /, "", value); sub(/ $/, "", value)
                if (value == "") next
                if (key == "types") types = types " " value
                else if (key == "uris") uris = uris " " value
                else if (key == "suites") suites = suites " " value
                else if (key == "components") comps = comps (comps == "" ? "" : " ") value
                else if (key == "enabled") enabled = tolower(value)
            }
            END { flush() }' "$f"
    done
}
mapfile -t entries < <(apt_entries)

# entry_for <suite>: "<uri> <component>..." of the host's first usable entry for that suite.
entry_for() {
    local line
    for line in "${entries[@]}"; do
        [[ ${line%% *} == "$1" ]] || continue
        line=${line#* }
        [[ $line =~ ^(https?|file):/ ]] && { echo "$line"; return 0; }
    done
    return 1
}

main_entry=$(entry_for "$suite") ||
    die "the host's apt sources (/etc/apt/sources.list, /etc/apt/sources.list.d/) name no http, https or file mirror for '$suite'"
mirror=${main_entry%% *}
components=${main_entry#* }
[[ $components == "$mirror" ]] && components=main
updates_entry=$(entry_for "$suite-updates") || updates_entry=""
security_entry=$(entry_for "$suite-security") || security_entry=""
include=("${base_packages[@]}")
# apt in the root needs the certificates to reach an https mirror.
[[ "$mirror $updates_entry $security_entry" == *https:* ]] && include+=(ca-certificates)

# ---------------------------------------------------------------------------------------------
# Mounts of a root. Only inside the given folder: new proc, sysfs (read-only), devpts and tmpfs
# instances, so nothing of the host's /dev is shared.

mount_root() {
    local r=$1
    mount -t proc proc "$r/proc"
    mount -t sysfs -o ro sysfs "$r/sys"
    mkdir -p "$r/dev/pts" "$r/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$r/dev/pts"
    # /dev/ptmx must open the root's own devpts instance, not the host's.
    rm -f "$r/dev/ptmx"
    ln -s pts/ptmx "$r/dev/ptmx"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$r/dev/shm"
    cp -L /etc/resolv.conf "$r/etc/resolv.conf"
}

# in_root <root> <command> [VAR=value...]: runs a bash command line in the root as a root login
# would, with a clean environment.
in_root() {
    local r=$1 cmd=$2
    shift 2
    env -i "${root_env[@]}" "$@" chroot "$r" /bin/bash -lc "$cmd"
}

# ---------------------------------------------------------------------------------------------
# The cached base root: debootstrap minbase, the host's updates and security suites, git, sudo.

tarball="$cache/$suite-$arch.tar.gz"
settings="$cache/$suite-$arch.conf"
want_settings=$(printf '%s\n' "suite=$suite" "arch=$arch" "mirror=$mirror" "components=$components" \
    "updates=$updates_entry" "security=$security_entry" "include=${include[*]}")

make_base() {
    local log=$1
    local stage=$run/base
    mkdir "$stage"
    say "making the base root: debootstrap --variant=minbase $suite ($arch) from $mirror"
    timeout 1800 debootstrap --variant=minbase --arch="$arch" --components="${components// /,}" \
        "$suite" "$stage" "$mirror" >"$log" 2>&1 ||
        fail_step "debootstrap of the base root from $mirror (is the mirror reachable?)" "$log"
    {
        [[ -n $updates_entry ]] && echo "deb ${updates_entry%% *} $suite-updates ${updates_entry#* }"
        [[ -n $security_entry ]] && echo "deb ${security_entry%% *} $suite-security ${security_entry#* }"
    } >>"$stage/etc/apt/sources.list"
    chroot "$stage" /bin/true 2>>"$log" || fail_step "chroot into the base root (not permitted here?)" "$log"
    mount_root "$stage" 2>>"$log" || fail_step "mounting /proc, /sys, /dev/pts, /dev/shm in the base root" "$log"
    timeout 1800 env -i "${root_env[@]}" DEBIAN_FRONTEND=noninteractive chroot "$stage" /bin/bash -lc "apt-get update -qq && apt-get install -y -qq --no-install-recommends ${include[*]} &&
        apt-get clean && rm -rf /var/lib/apt/lists/*" >>"$log" 2>&1 ||
        fail_step "installing ${include[*]} into the base root" "$log"
    local m
    while read -r m; do umount "$m"; done < <(mounts_under "$stage")
    rm -f "$stage/etc/resolv.conf"
    chmod 755 "$stage"
    tar --numeric-owner -C "$stage" -czf "$tarball.part" . 2>>"$log" ||
        fail_step "packing the base root into $tarball" "$log"
    mv "$tarball.part" "$tarball"
    echo "$want_settings" >"$settings"
    remove_root "$stage"
}

start=$SECONDS
exec 9>"$cache/.lock"
flock 9
if [[ -s $tarball && -f $settings && $(cat "$settings") == "$want_settings" ]]; then
    say "base root from the cache: $tarball"
else
    make_base "$logs/base.log"
    say "base root made and cached in $((SECONDS - start)) s: $tarball"
fi
tar --numeric-owner -C "$root" -xpzf "$tarball"
chmod 755 "$root"
flock -u 9
exec 9>&-

# ---------------------------------------------------------------------------------------------
# This run's root: the clone, the mounts.

say "cloning $top at $(git -C "$top" log -1 --format='%h %s' "$head")"
git clone --quiet --no-hardlinks "$top" "$root/root/kavo" >"$logs/clone.log" 2>&1 ||
    fail_step "git clone of $top into the root" "$logs/clone.log"
git -C "$root/root/kavo" checkout --quiet --detach "$head" >>"$logs/clone.log" 2>&1 ||
    fail_step "checking out $head in the clone" "$logs/clone.log"

chroot "$root" /bin/true 2>"$logs/mount.log" || fail_step "chroot into the fresh root (not permitted here?)" "$logs/mount.log"
mount_root "$root" 2>>"$logs/mount.log" || fail_step "mounting /proc, /sys, /dev/pts, /dev/shm in the fresh root" "$logs/mount.log"
# The certificate authorities the host's administrator added (a network that inspects TLS has
# every machine on it trust its own): the root trusts them too, so npm reaches its registry
# from the root as from the host. Debian's ca-certificates takes them in when install-deps
# installs it, or here when the base root has it already.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    if [[ -x $root/usr/sbin/update-ca-certificates ]]; then
        chroot "$root" /usr/sbin/update-ca-certificates >>"$logs/mount.log" 2>&1 || true
    fi
fi

# ---------------------------------------------------------------------------------------------
# Step 1: ./scripts/run.sh under Xvfb, with kavo told to exit at its first paint.
#
# run.sh installs xvfb itself and then builds and starts kavo without a pause between, so no X
# server can be started inside the root at the right moment. The X server runs on the host
# instead, on a display it picks free itself (-displayfd). The root shares the host's network
# namespace, so kavo reaches it through the abstract socket @/tmp/.X11-unix/X<n>; the server's
# socket file is also bind-mounted (that one file only) into the root's /tmp/.X11-unix, so the
# path socket works as well. The root's /tmp stays its own, so the tests of step 2 start their
# X servers there without touching the host's sockets.

step_start=$SECONDS
printf '' >"$logs/xvfb.display"
# -noreset: a server that resets when its last client leaves drops the connections being set
# up at that moment. The display number is free in the abstract socket namespace, which the
# root shares: Xvfb takes no number another server (of the host or of any root) listens on.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$logs/xvfb.display" \
    >"$logs/xvfb.log" 2>&1 &
xvfb_pid=$!
echo "$xvfb_pid" >"$run/xvfb.pid"
for _ in $(seq 100); do
    [[ -s $logs/xvfb.display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
display=$(tr -dc 0-9 <"$logs/xvfb.display")
[[ -n $display && -S /tmp/.X11-unix/X$display ]] || fail_step "starting Xvfb on the host" "$logs/xvfb.log"
mkdir -p "$root/tmp/.X11-unix"
chmod 1777 "$root/tmp/.X11-unix"
touch "$root/tmp/.X11-unix/X$display"
mount --bind "/tmp/.X11-unix/X$display" "$root/tmp/.X11-unix/X$display"

kavo_exe=$root/root/kavo/build/release/bin/kavo
kavo_seen() {
    local p
    for p in /proc/[0-9]*; do
        [[ $p/exe -ef $kavo_exe ]] && return 0
    done
    return 1
}

say "step 1: ./scripts/run.sh (DISPLAY=:$display KAVO_EXIT_AT_FIRST_PAINT=1)"
in_root "$root" "cd /root/kavo && ./scripts/run.sh" DISPLAY=":$display" KAVO_EXIT_AT_FIRST_PAINT=1 \
    </dev/null >"$logs/run.log" 2>&1 &
run_pid=$!
kavo_started=""
while kill -0 "$run_pid" 2>/dev/null; do
    if [[ -z $kavo_started ]] && kavo_seen; then
        kavo_started=$SECONDS
        say "kavo started after $((SECONDS - step_start)) s (install and build); waiting for its first paint"
    fi
    if [[ -n $kavo_started ]] && ((SECONDS - kavo_started > paint_timeout)); then
        fail_step "./scripts/run.sh: kavo did not reach its first paint within ${paint_timeout} s" "$logs/run.log"
    fi
    if ((SECONDS - step_start > run_timeout)); then
        fail_step "./scripts/run.sh: did not finish within ${run_timeout} s" "$logs/run.log"
    fi
    sleep 0.1
done
run_status=0
wait "$run_pid" || run_status=$?
if ((run_status != 0)); then
    if [[ -n $kavo_started ]]; then
        fail_step "./scripts/run.sh: kavo exited with status $run_status before its first paint" "$logs/run.log"
    fi
    fail_step "./scripts/run.sh: failed with status $run_status before kavo started" "$logs/run.log"
fi
[[ -x $kavo_exe ]] || fail_step "./scripts/run.sh: exited 0 but built no $kavo_exe" "$logs/run.log"
say "step 1 passed in $((SECONDS - step_start)) s: kavo reached its first paint"

kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
umount "$root/tmp/.X11-unix/X$display"
rm -f "$root/tmp/.X11-unix/X$display"
rmdir "$root/tmp/.X11-unix" 2>/dev/null || true

# ---------------------------------------------------------------------------------------------
# Step 2: ./scripts/test.sh, which must pass completely.

step_start=$SECONDS
say "step 2: ./scripts/test.sh"
test_status=0
timeout --kill-after=30 "$test_timeout" \
    env -i "${root_env[@]}" chroot "$root" /bin/bash -lc "cd /root/kavo && ./scripts/test.sh" \
    </dev/null >"$logs/test.log" 2>&1 || test_status=$?
if ((test_status == 124 || test_status == 137)); then
    fail_step "./scripts/test.sh: did not finish within ${test_timeout} s" "$logs/test.log"
elif ((test_status != 0)); then
    fail_step "./scripts/test.sh: failed with status $test_status" "$logs/test.log"
fi
grep -E '^[0-9]+% tests passed' "$logs/test.log" | tail -n 1 | sed 's/^/fresh-check: /'
say "step 2 passed in $((SECONDS - step_start)) s"
say "passed in $((SECONDS - start)) s on a fresh $suite root ($(git -C "$top" log -1 --format=%h "$head"))"
