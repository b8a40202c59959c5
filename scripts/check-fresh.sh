#!/usr/bin/env bash
# Runs the package command and the README's test command from a clean clone of the current commit
# on a minimal Debian 12 made with debootstrap, as an ordinary user with sudo, and fails when
# either does: the scripts must install every tool they use. Needs root (debootstrap, chroot,
# mounts). The freshly made base is kept under /var/cache/zentri-deviza-fresh/, so later runs on
# the same machine skip debootstrap; every run starts from a pristine copy of that base.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

SUITE=bookworm
VARIANT=minbase
USER_NAME=tester
CACHE="${ZENTRI_FRESH_CACHE:-/var/cache/zentri-deviza-fresh}"
started=$SECONDS

say() { echo "check-fresh [$((SECONDS - started))s]: $*"; }
fail() {
    echo "check-fresh: FAILED: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot and mounts); run it as root: sudo bash scripts/check-fresh.sh"

# The machine's own Debian sources, one "URI SUITE COMPONENT..." line each, from both the one-line
# and the deb822 forms.
host_sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -E -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" && NF >= 3 { $1 = ""; print substr($0, 2) }'
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no")
                    for (u = 1; u <= split(uris, ul, " "); u++)
                        for (s = 1; s <= split(suites, sl, " "); s++)
                            print ul[u], sl[s], comps
                types = uris = suites = comps = key = ""; enabled = "yes"
            }
            BEGIN { enabled = "yes" }
            /^[[:space:]]*#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            /^[[:space:]]/ { if (key == "uris") uris = uris " " $0; next }
            {
                key = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1)
                gsub(/^[[:space:]]+|[[:space:]]+$/, "", value)
                if (key == "types") types = value
                else if (key == "uris") uris = value
                else if (key == "suites") suites = value
                else if (key == "components") comps = value
                else if (key == "enabled") enabled = value
            }
            END { flush() }
        ' "$file"
    done
}

sources="$(host_sources)"
mirror="$(awk -v suite="$SUITE" '$2 == suite && $1 ~ /^https?:/ { print $1; exit }' <<<"$sources")"
[ -n "$mirror" ] || fail "no '$SUITE' Debian source in /etc/apt/sources.list or /etc/apt/sources.list.d/ to take the mirror from"
# The fresh system gets the release, its updates and its security fixes from the same sources.
root_sources="$(awk -v suite="$SUITE" '($2 == suite || $2 == suite "-updates" || $2 == suite "-security") && $1 ~ /^https?:/ \
    { print "deb", $1, $2, "main" }' <<<"$sources" | awk '!seen[$0]++')"
say "mirror $mirror"

ensure_packages debootstrap debian-archive-keyring git

# The base: the minimal system, sudo, and an ordinary user who may use it without a password, as
# a person who sets up a machine has. Nothing the project builds with: its scripts install that.
arch="$(dpkg --print-architecture)"
recipe="debootstrap --variant=$VARIANT --include=sudo $SUITE $arch; useradd -m -s /bin/bash $USER_NAME; sudoers NOPASSWD; root folder 0755"
key="$(sha256sum <<<"$recipe" | cut -c1-16)"
base="$CACHE/base-$SUITE-$arch-$key.tar"
mkdir -p "$CACHE/debs/partial"

# Everything mounted below a root folder, deepest first.
mounts_below() {
    awk -v dir="$1" '{ gsub(/\\040/, " ", $5) } $5 == dir || index($5, dir "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}
# Ends the processes still running inside the root, unmounts everything below it and removes it;
# it refuses to remove a folder that still has a mount beneath it.
discard_root() {
    local dir="$1" pid mount
    [ -n "$dir" ] && [ -d "$dir" ] || return 0
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/root" 2>/dev/null)" = "$dir" ] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    while read -r mount; do
        [ -n "$mount" ] || continue
        umount "$mount" 2>/dev/null || umount -l "$mount" || true
    done < <(mounts_below "$dir")
    if [ -n "$(mounts_below "$dir")" ]; then
        echo "check-fresh: still mounted below $dir, left in place:" >&2
        mounts_below "$dir" >&2
        return 1
    fi
    rm -rf --one-file-system "$dir"
}

work=""
make_base=""
cleanup() {
    local status=$?
    discard_root "$work" || status=1
    discard_root "$make_base" || status=1
    rm -f "$base.$$.tmp"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

exec 9>"$CACHE/lock"
flock 9
if [ -f "$base" ]; then
    say "base from the cache: $base"
else
    say "no cached base for this recipe: debootstrap $VARIANT $SUITE from $mirror"
    make_base="$(mktemp -d "$CACHE/base.XXXXXX")"
    if ! debootstrap --variant="$VARIANT" --include=sudo --arch="$arch" "$SUITE" "$make_base" "$mirror" \
        >"$CACHE/debootstrap.log" 2>&1; then
        tail -n 30 "$CACHE/debootstrap.log" >&2
        fail "debootstrap failed (log: $CACHE/debootstrap.log)"
    fi
    chroot "$make_base" useradd -m -s /bin/bash "$USER_NAME" || fail "could not add the user $USER_NAME"
    echo "$USER_NAME ALL=(ALL) NOPASSWD: ALL" >"$make_base/etc/sudoers.d/$USER_NAME"
    chmod 0440 "$make_base/etc/sudoers.d/$USER_NAME"
    rm -rf "${make_base:?}"/var/cache/apt/archives/*.deb "${make_base:?}"/var/lib/apt/lists/*
    chmod 0755 "$make_base"
    tar -C "$make_base" --numeric-owner -cf "$base.$$.tmp" . || fail "could not store the base in $CACHE"
    mv "$base.$$.tmp" "$base"
    discard_root "$make_base" || fail "could not remove $make_base"
    make_base=""
    find "$CACHE" -maxdepth 1 -name 'base-*.tar' ! -path "$base" -delete
    say "base made and cached"
fi
flock -u 9

work="$(mktemp -d /var/tmp/zentri-deviza-fresh.XXXXXX)"
tar -C "$work" --numeric-owner -xpf "$base" || fail "could not unpack the base $base"
# The root folder is open to everyone, as / is (mktemp made it the owner's alone).
chmod 0755 "$work"
printf '%s\n' "$root_sources" >"$work/etc/apt/sources.list"
cp -L /etc/resolv.conf "$work/etc/resolv.conf" || fail "could not copy /etc/resolv.conf for apt"
echo "127.0.1.1 $(cat /proc/sys/kernel/hostname)" >>"$work/etc/hosts"

home="$work/home/$USER_NAME"
head="$(git -c safe.directory="$ROOT" -C "$ROOT" rev-parse HEAD)" || fail "$ROOT is not a git repository"
git -c safe.directory='*' clone -q --no-hardlinks --no-checkout "$ROOT" "$home/zentri-deviza" || fail "could not clone $ROOT"
git -C "$home/zentri-deviza" checkout -q --detach "$head" || fail "could not check out $head"
ids="$(awk -F: -v user="$USER_NAME" '$1 == user { print $3 ":" $4 }' "$work/etc/passwd")"
chown -R "$ids" "$home/zentri-deviza"
say "clean clone of ${head:0:7} in a fresh $SUITE root $work"

mount -t proc proc "$work/proc"
mount -t sysfs sysfs "$work/sys"
mount --rbind /dev "$work/dev"
mount --make-rslave "$work/dev"
# Downloaded packages are kept between runs; what is installed never is.
mount --bind "$CACHE/debs" "$work/var/cache/apt/archives"

run_as_user() {
    chroot "$work" /usr/sbin/runuser -u "$USER_NAME" -- /usr/bin/env -i HOME="/home/$USER_NAME" USER="$USER_NAME" \
        LOGNAME="$USER_NAME" SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
        bash -c "cd ~/zentri-deviza && $1" </dev/null
}

say "bash scripts/package.sh"
run_as_user "bash scripts/package.sh" || fail "bash scripts/package.sh failed on a fresh $SUITE"
say "bash scripts/test.sh"
run_as_user "bash scripts/test.sh" || fail "bash scripts/test.sh failed on a fresh $SUITE"
# Kept downloads that the mirror no longer offers (superseded versions) are dropped.
chroot "$work" apt-get autoclean -qq >/dev/null 2>&1 || say "could not prune the kept downloads in $CACHE/debs"
say "passed: the package and test commands install what they need on a fresh $SUITE"
