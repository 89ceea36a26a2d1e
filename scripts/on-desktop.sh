#!/usr/bin/env bash
# Runs one test's command on the desktop CTest handed it. scripts/test.sh gives CTest its desktops
# (an X server, a Wine server and a prefix each) as resources; CTest names the one a test may use in
# CTEST_RESOURCE_GROUP_0_DESKTOP ("id:3,slots:1"), and $VISTREL_DESKTOPS/3.env holds where it is.
# Without them (ctest run by hand, or listing the tests) the command runs in the caller's environment.
set -euo pipefail
# test.sh runs CTest through stdbuf, so that its log can be followed; those settings are CTest's
# alone and would make every test's own output line-buffered (and 32-bit Wine complain).
if [[ ${LD_PRELOAD:-} == */libstdbuf.so ]]; then
  unset LD_PRELOAD _STDBUF_I _STDBUF_O _STDBUF_E
fi
# A test of several monitors is given a "monitors" desktop instead, whose id names its file the same way.
group=${CTEST_RESOURCE_GROUP_0_DESKTOP:-${CTEST_RESOURCE_GROUP_0_MONITORS:-}}
if [[ -n $group && -n ${VISTREL_DESKTOPS:-} ]]; then
  id=${group#id:}
  id=${id%%,*}
  . "$VISTREL_DESKTOPS/$id.env"
fi
exec "$@"
