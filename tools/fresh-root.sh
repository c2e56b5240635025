#!/usr/bin/env bash
# Runs commands in a clone of this repository inside a fresh Debian 12 root, as on a new machine: only
# what the project's own scripts install is there.
#   tools/fresh-root.sh [--keep] [--out DIR] [--no-clone] 'CMD; CMD'
# CMD runs as root in the clone (/root/svrail), with no display and no terminal. The clone holds the
# checkout's committed HEAD; the shared folder beside the checkout (../shared, the ZIP corpus) is
# copied beside it when present. --out DIR: the root's /root/out is DIR on the host, for what the
# commands want to hand back (screenshots, packages). --no-clone: a root with no clone in it, CMD run
# in /root (for trying a built package or folder, put in through --out).
# --keep leaves the root in place (its path is printed) instead of removing it.
#
# The base root is made with debootstrap (minbase, from the mirror this machine's apt uses) and kept
# as a tarball outside the clone, in $SVRAIL_FRESH_CACHE (default /var/cache/svrail-fresh-root), with
# a checksum; a tarball that is missing or fails its checksum is made anew. Every run unpacks a new
# root and removes it after, its mounts undone also when a step fails; a root left by a run that was
# killed outright is swept by the next run. The package files apt downloads are kept between runs in
# the same cache and linked into each new root (only the files: apt still decides what to install), so
# roots running side by side don't share apt's lock.
# CMD runs under bash -e: the first command that fails ends it, and its status is this script's.
set -euo pipefail

keep= out= clone=1
while [ $# -gt 1 ]; do
  case $1 in
    --keep) keep=1; shift ;;
    --out) out=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
    --no-clone) clone=; shift ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: tools/fresh-root.sh [--keep] [--out DIR] [--no-clone] 'CMD'" >&2; exit 2; }
cmd=$1
[ "$(id -u)" -eq 0 ] || { echo "fresh-root: needs root (chroot and mounts)" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/.." && pwd)

cache=${SVRAIL_FRESH_CACHE:-/var/cache/svrail-fresh-root}
base=$cache/bookworm-minbase.tar.gz
mkdir -p "$cache/apt-archives"

make_base() {
  echo "fresh-root: making the base root with debootstrap (a minute or two)"
  command -v debootstrap >/dev/null || {
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap >/dev/null; }
  local mirror work
  mirror=$(grep -m1 -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}')
  [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list)
  work=$(mktemp -d "$cache/base.XXXXXX")
  if ! debootstrap --variant=minbase bookworm "$work" "$mirror" >"$cache/debootstrap.log" 2>&1; then
    echo "fresh-root: debootstrap failed; see $cache/debootstrap.log" >&2
    rm -rf --one-file-system "$work"; return 1
  fi
  # The root uses the same package sources as this machine.
  rm -f "$work/etc/apt/sources.list"
  cp /etc/apt/sources.list.d/*.sources "$work/etc/apt/sources.list.d/" 2>/dev/null ||
    cp /etc/apt/sources.list "$work/etc/apt/sources.list"
  tar -C "$work" -czf "$base.new" . && rm -rf --one-file-system "$work"
  sha256sum "$base.new" | awk '{print $1}' >"$base.sha256"
  mv "$base.new" "$base"
}
if [ ! -f "$base" ] || [ ! -f "$base.sha256" ] ||
   [ "$(sha256sum "$base" | awk '{print $1}')" != "$(cat "$base.sha256")" ]; then
  rm -f "$base" "$base.sha256"
  make_base
fi

# A run killed outright (kill -9, a CI job stopped) can't undo its mounts or remove its root. Each run
# holds a lock on its root for as long as it lives; a root whose lock nobody holds was left by such a
# run and is swept here (its processes ended, its mounts undone), unless it was kept on purpose.
end_processes_in() {
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$1" ] && kill -9 "$pid" 2>/dev/null || true
  done
}
exec {sweeping}>"$cache/sweep.lock"
flock "$sweeping"
for old in "$cache"/root.*/; do
  old=${old%/}
  [ -d "$old" ] && [ ! -e "$old.kept" ] || continue
  exec {held}>"$old.lock"
  if flock -n "$held"; then
    echo "fresh-root: sweeping $old, left by a run that was killed"
    end_processes_in "$old"
    grep " $old/" /proc/mounts | awk '{print $2}' | sort -r | while read -r m; do
      umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
    done
    if grep -q " $old/" /proc/mounts; then echo "fresh-root: $old still has mounts; left in place" >&2
    else rm -rf --one-file-system "$old"; rm -f "$old.lock"; fi
  fi
  exec {held}>&-
done
root=$(mktemp -d "$cache/root.XXXXXX")
exec {mine}>"$root.lock"
flock "$mine"
exec {sweeping}>&-
mounted=()
cleanup() {
  # Processes the commands left behind (an X server, a daemon) end first, then the mounts go; the root
  # is removed only when nothing under it is mounted any more, so no bind-mounted host folder is touched.
  local i
  end_processes_in "$root"
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
  done
  # What apt downloaded stays for the next root.
  find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec ln -f -t "$cache/apt-archives" {} + 2>/dev/null || true
  if [ -n "$keep" ]; then touch "$root.kept"; echo "fresh-root: kept $root (remove it and $root.kept by hand)"
  elif grep -q " $root/" /proc/mounts; then echo "fresh-root: $root still has mounts; left in place" >&2
  else rm -rf --one-file-system "$root"; rm -f "$root.lock"; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

tar -C "$root" -xzf "$base"
# The root's / as on any machine: the tarball keeps the 0700 of debootstrap's mktemp folder, which
# locks every user but root out of the whole root.
chmod 755 "$root"
find "$cache/apt-archives" -maxdepth 1 -name '*.deb' -exec ln -f -t "$root/var/cache/apt/archives" {} +
cp /etc/resolv.conf "$root/etc/" 2>/dev/null || true
mount_in() {  # mount_in TARGET_IN_ROOT mount-arguments...
  local target=$root/$1; shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}
mount_in proc -t proc proc
mount_in sys --rbind /sys
mount_in dev --bind /dev
mount_in dev/pts --bind /dev/pts
mount_in dev/shm -t tmpfs shm
[ -z "$out" ] || mount_in root/out --bind "$out"

where=/root
if [ -n "$clone" ]; then
  git clone -q "$repo" "$root/root/svrail"
  [ ! -d "$repo/../shared" ] || cp -r "$repo/../shared" "$root/root/shared"
  where=/root/svrail
fi
echo "fresh-root: $root"
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  TERM=dumb LANG=C.UTF-8 CI="${CI:-}" bash -e -c "cd $where; $cmd" </dev/null {mine}>&-
