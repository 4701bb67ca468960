#!/bin/sh
# Runs its command as an ordinary user: as it is for one, or, where the tests run as root, as a
# user of its own that no other process is (numbered by this shell's process), so that the count
# of processes an ordinary user may have is this run's alone and not shared with other tests.
if [ "$(id -u)" = 0 ]; then
    user=$((1000000 + $$))
    exec setpriv --reuid=$user --regid=$user --clear-groups -- \
        env -i HOME=/tmp PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
fi
exec "$@"
