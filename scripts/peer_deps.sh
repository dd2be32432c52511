#!/bin/sh
# Installs the peer program of the X-ray test, BornAgain's Python module from
# Debian (python3-bornagain), when Debian's own python3 cannot import it.
# Without it the peer test reports itself skipped.
set -e
if ! /usr/bin/python3 -c 'import bornagain' >/dev/null 2>&1; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq python3-bornagain
fi
