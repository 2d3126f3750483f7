#!/bin/sh
# Stands in for the program behind the launcher: writes its working directory and then each of
# its arguments, one per line, to the file STUB_REPORT names.
{
  pwd
  for argument do printf '%s\n' "$argument"; done
} >"${STUB_REPORT:?}"
