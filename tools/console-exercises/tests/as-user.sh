#!/bin/sh
# Runs its command as an ordinary user: as it is for one, as nobody where the tests run as root.
if [ "$(id -u)" = 0 ]; then
    exec setpriv --reuid=65534 --regid=65534 --clear-groups --reset-env -- "$@"
fi
exec "$@"
